/*
 * Runs the performance window for one node of the store. The constructor restores the saved
 * choices, finds the first transaction day and asks the chart loader for the price history of each
 * node symbol, plus a benchmark when comparing; m_pending tracks what is still outstanding. Each
 * answer passes through receive. Once nothing is pending or the patience timer fires,
 * computePerformance runs once, and redraw then reshapes that result for the chosen mode, period
 * and benchmark without recomputing. Chart, CSV export and printing all use the points last shown.
 */
#include "reports/ui/performance_dlg.h"

#include "chart/chart_loader.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "model/text_utils.h"
#include "model/write_file_atomic.h"
#include "platform/qt_text.h"
#include "reports/csv_table.h"
#include "reports/money_weighted_return.h"
#include "reports/perf_chart_math.h"
#include "reports/report_builders.h"
#include "reports/ui/perf_chart.h"
#include "reports/ui/print_job.h"
#include "widgets/message_boxes.h"
#include "widgets/save_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {
namespace {

constexpr const char* kSection = "Performance";
// How long to wait for histories before drawing with whatever arrived: 60 seconds.
constexpr std::chrono::milliseconds kPatience{60000};

// The order matters: index 1 is the return mode that returnMode tests and that the Mode setting
// stores.
const char* const kShowTexts[] = {"Value", "Return %"};

QString noTransactionsText() {
  return QStringLiteral("No transactions yet: add some (Buy, Import) to see the portfolio's value over time.");
}

}  // namespace

CPerformanceDlg::CPerformanceDlg(const DataStore& store, SettingsStore& settings, ChartDataLoader* loader,
                                 std::int64_t nodeId, bool dark, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_settings(settings),
      m_loader(loader),
      m_node(reportNode(store, nodeId)),
      m_show(new QComboBox(this)),
      m_period(new QComboBox(this)),
      m_compare(new QCheckBox(QStringLiteral("Compare &with:"), this)),
      m_benchmarkEdit(new QLineEdit(this)),
      m_chart(new CPerfChart(this)),
      m_summary(new QLabel(this)),
      m_moneyWeighted(new QLabel(this)),
      m_status(new QLabel(this)),
      m_timer(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Performance - ") + toQt(m_node.name));
  setSizeGripEnabled(true);
  // Object names let these widgets be looked up by name.
  m_show->setObjectName(QStringLiteral("show"));
  m_period->setObjectName(QStringLiteral("period"));
  m_compare->setObjectName(QStringLiteral("compare"));
  m_benchmarkEdit->setObjectName(QStringLiteral("benchmark"));
  m_chart->setObjectName(QStringLiteral("chart"));
  m_summary->setObjectName(QStringLiteral("summary"));
  m_moneyWeighted->setObjectName(QStringLiteral("moneyWeighted"));
  m_status->setObjectName(QStringLiteral("status"));
  m_chart->setDark(dark);
  for (const char* text : kShowTexts) m_show->addItem(QString::fromUtf8(text));
  for (int p = 0; p < kPerfPeriodCount; ++p)
    m_period->addItem(QString::fromUtf8(perfPeriodText(static_cast<PerfPeriod>(p))));
  m_summary->setToolTip(
      QStringLiteral("Time-weighted return: the growth of the holdings alone, with deposits and withdrawals taken out, "
                     "as a benchmark's."));
  m_moneyWeighted->setToolTip(QStringLiteral(
      "Money-weighted return: the rate your own money earned, counting when you paid in and took out; per year only "
      "over a year or more."));
  m_summary->setWordWrap(true);
  m_status->setWordWrap(true);
  m_benchmarkEdit->setMaximumWidth(90);

  // Settings first, with no signals, so that opening writes nothing back.
  m_show->setCurrentIndex(m_settings.number(kSection, "Mode", 0) == 1 ? 1 : 0);
  const std::uint32_t range = m_settings.number(kSection, "Range", 8);
  // A stored range that is not a valid period index falls back to 8, the same as the default when
  // nothing is stored.
  m_period->setCurrentIndex(static_cast<int>(range >= static_cast<std::uint32_t>(kPerfPeriodCount) ? 8 : range));
  m_compare->setChecked(m_settings.number(kSection, "Compare", 1) != 0);
  // The stored benchmark is normalised before it is shown, and the field is enabled only while
  // Compare is checked.
  m_benchmarkEdit->setText(toQt(normalizeSymbol(m_settings.text(kSection, "Benchmark", "SPY"))));
  m_benchmarkEdit->setEnabled(m_compare->isChecked());

  auto* exportButton = new QPushButton(QStringLiteral("&Export CSV..."), this);
  auto* printButton = new QPushButton(QStringLiteral("&Print..."), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  // No button is auto-default, so Enter presses no button and keyPressEvent handles it instead.
  for (QPushButton* button : {exportButton, printButton, close}) button->setAutoDefault(false);
  connect(exportButton, &QPushButton::clicked, this, &CPerformanceDlg::exportCsv);
  connect(printButton, &QPushButton::clicked, this, &CPerformanceDlg::print);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Mode and period changes only redraw from the computed result and never reload prices.
  connect(m_show, &QComboBox::currentIndexChanged, this, [this] {
    saveSettings();
    redraw();
  });
  connect(m_period, &QComboBox::currentIndexChanged, this, [this] {
    saveSettings();
    redraw();
  });
  // Turning comparison on may need the benchmark loaded, so it goes through applyBenchmark.
  // Turning it off only redraws without the benchmark.
  connect(m_compare, &QCheckBox::toggled, this, [this](bool on) {
    m_benchmarkEdit->setEnabled(on);
    saveSettings();
    if (on)
      applyBenchmark();
    else
      redraw();
  });
  // editingFinished fires on Enter and on losing focus, so typing a symbol and tabbing away also
  // applies it.
  connect(m_benchmarkEdit, &QLineEdit::editingFinished, this, &CPerformanceDlg::applyBenchmark);
  // A single shot, started only when something is requested and stopped by
  // computeWhenNothingPending.
  m_timer->setSingleShot(true);
  m_timer->setInterval(kPatience);
  connect(m_timer, &QTimer::timeout, this, &CPerformanceDlg::timedOut);

  auto* choosers = new QHBoxLayout;
  auto* showLabel = new QLabel(QStringLiteral("Show:"), this);
  auto* periodLabel = new QLabel(QStringLiteral("Period:"), this);
  showLabel->setBuddy(m_show);
  periodLabel->setBuddy(m_period);
  for (QWidget* w :
       std::initializer_list<QWidget*>{showLabel, m_show, periodLabel, m_period, m_compare, m_benchmarkEdit})
    choosers->addWidget(w);
  choosers->addStretch(1);
  auto* returns = new QHBoxLayout;
  returns->addWidget(m_summary, 1);
  returns->addWidget(m_moneyWeighted);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addWidget(printButton);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choosers);
  layout->addWidget(m_chart, 1);
  layout->addLayout(returns);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  resize(900, 600);

  m_first = firstTransactionDay(m_node);
  // A node with no transactions gets no requests and no timer. m_first stays 0, and refreshStatus
  // and applyBenchmark check it to do nothing.
  if (m_first == 0) {
    m_chart->setData({}, false, {}, {}, noTransactionsText());
    m_status->setText(noTransactionsText());
    return;
  }
  // Today is at least the first day, so a transaction dated in the future still gives a span of
  // zero or more days.
  m_today = std::max(todayDate(), m_first);
  m_range = historyLoaderRange(m_today - m_first);
  m_symbols = performanceSymbols(m_node);
  std::vector<std::string> wanted = m_symbols;
  if (comparing()) {
    m_benchmark = fromQt(m_benchmarkEdit->text());
    // A benchmark already among the node's symbols is not added twice; its history arrives with
    // the node's.
    if (!isNodeSymbol(m_benchmark)) wanted.push_back(m_benchmark);
  }
  // All are pending before the first request: the loader may answer from memory at once.
  m_pending.insert(wanted.begin(), wanted.end());
  // m_requested is the total in the loading progress; applyBenchmark raises it when it requests a
  // new benchmark.
  m_requested = static_cast<int>(wanted.size());
  // With nothing to load, that is no node symbols and no benchmark, the result is computed at
  // once.
  if (m_pending.empty()) {
    computeOrRedraw();
    return;
  }
  m_timer->start();
  m_chart->setData({}, false, {}, {}, QStringLiteral("Loading price history..."));
  refreshStatus();
  // Requests go out last, after the timer starts and the loading text shows, because answers may
  // arrive during the call.
  for (const std::string& symbol : wanted) request(symbol);
}

CPerformanceDlg::~CPerformanceDlg() {
  // ~QDialog hides the window; the benchmark field losing the focus then must not reach this half-destroyed one.
  disconnect(m_benchmarkEdit, nullptr, this, nullptr);
  // Removing the listener by token stops answers for this window from arriving after it is gone.
  if (m_loader) m_loader->RemoveListener(m_token);
}

void CPerformanceDlg::setPatience(std::chrono::milliseconds patience) {
  // Qt restarts an active timer with its new interval.
  m_timer->setInterval(patience);
}

bool CPerformanceDlg::returnMode() const { return m_show->currentIndex() == 1; }

// An empty benchmark field means no comparison, even with the box checked.
bool CPerformanceDlg::comparing() const { return m_compare->isChecked() && !m_benchmarkEdit->text().isEmpty(); }

bool CPerformanceDlg::isNodeSymbol(const std::string& symbol) const {
  return std::find(m_symbols.begin(), m_symbols.end(), symbol) != m_symbols.end();
}

void CPerformanceDlg::request(const std::string& symbol) {
  // Inserted here as well, because applyBenchmark calls request for a symbol that is not yet
  // pending.
  m_pending.insert(symbol);
  // Without a loader the answer is an empty result at once, so the symbol counts as failed and the
  // window still completes.
  if (!m_loader) {
    ChartResult none;
    none.symbol = symbol;
    receive(none);
    return;
  }
  ChartRequest request;
  // The loader gets the symbol with "." replaced by "-"; receive maps the answer back with
  // symbolFromChartSymbol.
  request.symbol = replaceAll(symbol, ".", "-");
  request.interval = 5;
  request.range = m_range;
  // The token ties the callback to this window, so the destructor can remove it.
  request.listener = {m_token, kHistoryMessage, [this](ChartResult result) { receive(result); }};
  m_loader->RequestChart(request);
}

void CPerformanceDlg::receive(const ChartResult& result) {
  const std::string symbol = symbolFromChartSymbol(result.symbol);
  // Answers for symbols no longer pending are dropped: duplicates, answers after the timeout and
  // benchmarks replaced meanwhile.
  if (!m_pending.erase(symbol)) return;
  std::vector<PricePoint> points;
  if (result.series) points = pricePointsFromSeries(*result.series);
  // A symbol that brings no points is marked failed; a later answer with points clears that.
  if (points.empty())
    m_failed.insert(symbol);
  else
    m_failed.erase(symbol);
  // A symbol can be both the benchmark and a node symbol, so both checks run, the benchmark copy
  // first because the second line moves the points.
  if (symbol == m_benchmark) m_benchmarkPoints = points;
  // Only node symbols with data enter m_histories, which is what computePerformance reads.
  if (isNodeSymbol(symbol) && !points.empty()) m_histories[symbol] = std::move(points);
  computeWhenNothingPending();
  refreshStatus();
}

void CPerformanceDlg::timedOut() {
  // Everything still pending is marked failed and dropped, so receive ignores late answers and the
  // chart is drawn from the histories that arrived.
  m_failed.insert(m_pending.begin(), m_pending.end());
  m_pending.clear();
  computeOrRedraw();
  refreshStatus();
}

// Also when the last pending one was a benchmark the user replaced: the window must not wait out its patience for
// nothing.
void CPerformanceDlg::computeWhenNothingPending() {
  if (!m_pending.empty()) return;
  m_timer->stop();
  computeOrRedraw();
}

void CPerformanceDlg::computeOrRedraw() {
  // computePerformance runs only once. Benchmark points stay outside m_histories, so later changes
  // need only redraw.
  if (!m_computed) {
    m_result = computePerformance(m_node, m_histories, m_first, m_today);
    m_computed = true;
  }
  redraw();
}

void CPerformanceDlg::redraw() {
  // Before the first computation there is nothing to show, and the loading message stays.
  if (!m_computed) return;
  const std::vector<PerfPoint>& points = m_result.points;
  if (points.empty()) {
    m_shown.clear();
    m_chart->setData({}, false, {}, {}, QStringLiteral("No price data."));
    m_summary->clear();
    m_moneyWeighted->clear();
    refreshStatus();
    return;
  }
  // m_base is the index of the point the chosen period starts from; growth, summary and
  // money-weighted figures are measured from there.
  m_base = basePointIndex(points, periodStart(static_cast<PerfPeriod>(m_period->currentIndex()), points));
  // Comparison needs the box checked, a benchmark symbol and its points. A failed or still-loading
  // benchmark draws the portfolio alone.
  const bool compare = m_compare->isChecked() && !m_benchmark.empty() && !m_benchmarkPoints.empty();
  const auto growth =
      compare ? benchmarkGrowth(points, m_base, m_benchmarkPoints) : std::vector<std::optional<double>>();
  m_shown = perfChartPoints(points, m_base, returnMode(), growth);
  // Return mode draws the portfolio against the benchmark; value mode draws market value against
  // net invested.
  if (returnMode())
    m_chart->setData(m_shown, true, QStringLiteral("Portfolio"), toQt(m_benchmark), {});
  else
    m_chart->setData(m_shown, false, QStringLiteral("Market value"), QStringLiteral("Net invested"), {});
  // The benchmark's return over the period is its last growth value, if that has one.
  const std::optional<double> benchmarkReturn = growth.empty() ? std::nullopt : growth.back();
  m_summary->setText(toQt(perfSummaryText(points, m_base, compare ? m_benchmark : std::string(), benchmarkReturn)));
  const auto mwr = moneyWeightedReturn(points, m_base);
  // The label stays blank when moneyWeightedReturn gives nothing, and adds " a year" only for an
  // annualised rate.
  m_moneyWeighted->setText(mwr ? QStringLiteral("money-weighted return ") + toQt(formatSignedPercent(mwr->percent)) +
                                     (mwr->annualised ? QStringLiteral(" a year") : QString())
                               : QString());
  refreshStatus();
}

void CPerformanceDlg::refreshStatus() {
  // With no transactions the constructor's message stays in place.
  if (m_first == 0) return;
  if (!m_pending.empty()) {
    // For example, 5 requested with 2 pending shows "Loading price history: 3 of 5...".
    m_status->setText(QStringLiteral("Loading price history: %1 of %2...")
                          .arg(m_requested - static_cast<int>(m_pending.size()))
                          .arg(m_requested));
    return;
  }
  std::vector<std::string> missing;
  // Only failed node symbols count as missing here; a failed benchmark is reported separately
  // through benchmarkFailed.
  for (const std::string& symbol : m_failed)
    if (isNodeSymbol(symbol)) missing.push_back(symbol);
  missing.insert(missing.end(), m_result.withoutHistory.begin(), m_result.withoutHistory.end());
  const bool compare = m_compare->isChecked() && !m_benchmark.empty();
  const bool benchmarkFailed = compare && m_failed.count(m_benchmark) > 0;
  const int skipped = m_computed ? skippedDays(m_result.points, m_base) : 0;
  m_status->setText(toQt(perfStatusText(missing, compare ? m_benchmark : std::string(), benchmarkFailed, skipped)));
}

void CPerformanceDlg::applyBenchmark() {
  // The symbol is normalised and written back, so the field shows what is used and saved.
  const std::string symbol = normalizeSymbol(fromQt(m_benchmarkEdit->text()));
  m_benchmarkEdit->setText(toQt(symbol));
  saveSettings();
  // The settings are saved even when comparison is off or the node has no transactions; nothing
  // else happens then.
  if (!m_compare->isChecked() || m_first == 0) return;
  // A benchmark that is unchanged and already loaded or still loading needs no request, only a
  // redraw.
  if (symbol == m_benchmark && (!m_benchmarkPoints.empty() || m_pending.count(symbol))) {
    redraw();
    return;
  }
  // A replaced benchmark that is still pending is dropped, so its late answer is ignored. A node
  // symbol stays pending because the node needs it.
  if (!m_benchmark.empty() && !isNodeSymbol(m_benchmark)) m_pending.erase(m_benchmark);
  m_benchmark = symbol;
  m_benchmarkPoints.clear();
  m_failed.erase(symbol);
  // An empty symbol, or one whose history the node already holds, needs no request. Either may
  // have been the last thing the window was waiting for.
  if (symbol.empty()) {
    computeWhenNothingPending();
  } else if (const auto held = m_histories.find(symbol); held != m_histories.end()) {
    m_benchmarkPoints = held->second;
    computeWhenNothingPending();
  } else {
    // The new request raises the total, so the progress reads, for example, "5 of 6".
    ++m_requested;
    request(symbol);
  }
  refreshStatus();
}

void CPerformanceDlg::saveSettings() {
  m_settings.writeNumber(kSection, "Mode", static_cast<std::uint32_t>(m_show->currentIndex()));
  m_settings.writeNumber(kSection, "Range", static_cast<std::uint32_t>(m_period->currentIndex()));
  m_settings.writeNumber(kSection, "Compare", m_compare->isChecked() ? 1 : 0);
  // Writes the field text as shown, which applyBenchmark has normalised.
  m_settings.writeText(kSection, "Benchmark", fromQt(m_benchmarkEdit->text()));
}

void CPerformanceDlg::keyPressEvent(QKeyEvent* event) {
  // Enter confirms the benchmark; it never closes the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (m_benchmarkEdit->hasFocus()) applyBenchmark();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CPerformanceDlg::exportCsv() {
  // There is nothing to export until points are shown.
  if (m_shown.empty()) return;
  const QString path =
      askCsvSavePath(this, QStringLiteral("Export CSV"), toQt(fileNameFrom(m_node.name + " performance") + ".csv"));
  if (!path.isEmpty()) writeCsv(path);
}

bool CPerformanceDlg::writeCsv(const QString& path) {
  if (m_shown.empty()) return false;
  // perfCsv writes the shown points, so the file follows the current mode and period.
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), perfCsv(m_shown, returnMode(), m_benchmark));
  if (!written.ok()) showFailure(this, written);
  // A failure is shown to the user and also reported by the false return.
  return written.ok();
}

void CPerformanceDlg::print() {
  QString subtitle = m_show->currentText() + QStringLiteral(", period: ") + m_period->currentText();
  if (m_compare->isChecked() && !m_benchmark.empty())
    subtitle += QStringLiteral(", compared with ") + toQt(m_benchmark);
  // The printed chart keeps the on-screen height-to-width ratio; 0.55 is used when the chart has
  // no width yet.
  const double aspect = m_chart->width() > 0 ? static_cast<double>(m_chart->height()) / m_chart->width() : 0.55;
  printPicture(this, QStringLiteral("Performance - ") + toQt(m_node.name), subtitle, m_summary->text(), aspect,
               [this](QPainter& painter, const QRect& area, double dpi) {
                 // Printed without the hover marker and always in light colours.
                 m_chart->paintChart(painter, area, dpi, false, false);
               });
}

}  // namespace pv
