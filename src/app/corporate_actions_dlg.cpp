/*
 * Runs the corporate-action check as a modal progress dialog over the symbols that actionSymbols()
 * gives for a node. The constructor marks every symbol pending and defers start() to the event
 * loop. start() sends one chart request per symbol. receive() takes each symbol off the pending
 * set, records its action events or marks it failed, and updates the progress bar, accepting once
 * nothing is pending. Cancel rejects, leaving whatever results have arrived. The destructor
 * removes the dialog's listener token from the loader.
 */
#include "app/corporate_actions_dlg.h"

#include "chart/chart_tables.h"
#include "model/text_utils.h"
#include "reports/perf_view.h"
#include "reports/performance.h"
#include "reports/price_history.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {
namespace {

constexpr int kEventsMessage = 1;

}  // namespace

CCorporateActionsDlg::CCorporateActionsDlg(const Node& node, ChartDataLoader* loader, QWidget* parent)
    : QDialog(parent), m_loader(loader), m_symbols(actionSymbols(node)) {
  setWindowTitle(QStringLiteral("Check Corporate Actions"));
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("progress"));
  // The lower bound of 1 keeps a node with no symbols from giving a 0..0 range, which QProgressBar
  // shows as a busy indicator.
  m_progress->setRange(0, std::max<int>(1, static_cast<int>(m_symbols.size())));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  layout->addWidget(buttons);
  resize(420, 0);

  // From the first transaction on, as the performance window asks: the same cache entries serve both.
  const DayNumber first = firstTransactionDay(node);
  // The range is the number of days from the first transaction to today. For example, a first
  // transaction 1000 days ago gives historyLoaderRange(1000). With no transaction the first day is
  // 0, giving 0. The max with today keeps a future-dated first transaction from giving a negative
  // span.
  m_range = historyLoaderRange(first == 0 ? 0 : std::max(todayDate(), first) - first);
  m_pending.insert(m_symbols.begin(), m_symbols.end());
  showProgress();
  // Answers may come from memory at once; they must find the dialog's loop running.
  QTimer::singleShot(0, this, &CCorporateActionsDlg::start);
}

CCorporateActionsDlg::~CCorporateActionsDlg() {
  if (m_loader) m_loader->RemoveListener(m_token);
}

void CCorporateActionsDlg::start() {
  // With no symbols or no loader, anything still pending counts as failed and the dialog accepts
  // at once. The caller then sees no events, and every symbol appears in withoutData().
  if (m_pending.empty() || !m_loader) {
    m_failed.insert(m_pending.begin(), m_pending.end());
    m_pending.clear();
    accept();
    return;
  }
  for (const std::string& symbol : m_symbols) {
    ChartRequest request;
    // Class shares go to the loader with a dash, for example "BRK.B" as "BRK-B". receive() maps
    // the answer back with symbolFromChartSymbol before matching it against m_pending.
    request.symbol = replaceAll(symbol, ".", "-");
    request.interval = kDefaultInterval;
    request.range = m_range;
    request.listener = {m_token, kEventsMessage, [this](ChartResult result) { receive(result); }};
    m_loader->RequestChart(request);
  }
}

void CCorporateActionsDlg::receive(const ChartResult& result) {
  const std::string symbol = symbolFromChartSymbol(result.symbol);
  // erase returns 0 for a symbol that is not pending, such as a second answer or an unrequested
  // one. Each symbol is therefore counted once, and stray answers change nothing.
  if (!m_pending.erase(symbol)) return;
  if (result.series)
    m_events[symbol] = actionEventsFromSeries(*result.series);
  else
    m_failed.insert(symbol);
  showProgress();
  // The last answer closes the dialog as accepted, whether that symbol loaded or failed.
  if (m_pending.empty()) accept();
}

void CCorporateActionsDlg::showProgress() {
  // Counts answered symbols, failed ones included. For example, 10 symbols with 3 still pending
  // show "7 of 10".
  const int done = static_cast<int>(m_symbols.size() - m_pending.size());
  m_progress->setValue(done);
  m_status->setText(
      QStringLiteral("Loading chart data with splits and dividends: %1 of %2...").arg(done).arg(m_symbols.size()));
}

}  // namespace pv
