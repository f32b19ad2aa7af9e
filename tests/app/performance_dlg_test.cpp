#include "reports/ui/performance_dlg.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "pdf_capture.h"
#include "price_server.h"
#include "reports/ui/perf_chart.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <chrono>
#include <optional>

using namespace pv;
using test::servedClose;
using test::txn;
using T = TransactionType;

namespace {

Transaction bought(const char* date, TransactionType type, const char* symbol, double shares) {
  return txn(0, date, type, symbol, shares, servedClose(symbol, parseDate(date)));
}

}  // namespace

class PerformanceDlgTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::PriceServer> m_prices;
  DataStore m_store;
  MemorySettingsStore m_settings;
  Node* m_growth = nullptr;
  Node* m_old = nullptr;

  // What the two portfolios hold at the end: AAA 100, BBB 30 and tracked cash; ZZZ (no history)
  // at its purchase price in a portfolio without cash.
  double expectedLastValue(DayNumber lastBar) const {
    const double cash = 20000 - 100 * servedClose("AAA", parseDate("2024-01-03")) -
                        50 * servedClose("BBB", parseDate("2024-03-01")) - 2000 + 150 +
                        20 * servedClose("BBB", parseDate("2025-02-03"));
    return cash + 100 * servedClose("AAA", lastBar) + 30 * servedClose("BBB", lastBar) + 10 * 20;
  }

  static DayNumber lastWeekday() {
    DayNumber d = todayDate();
    while ((d + 4) % 7 == 0 || (d + 4) % 7 == 6) --d;
    return d;
  }

  std::unique_ptr<CPerformanceDlg> openOn(ChartDataLoader* loader, std::int64_t node, bool dark = false) {
    auto dialog = std::make_unique<CPerformanceDlg>(m_store, m_settings, loader, node, dark);
    dialog->resize(960, 600);
    dialog->show();
    return dialog;
  }

  std::unique_ptr<CPerformanceDlg> openLoaded(std::int64_t node, bool dark = false) {
    auto dialog = openOn(m_prices->loader.get(), node, dark);
    if (!QTest::qWaitFor([&] { return dialog->computed(); }, 20000)) return nullptr;
    return dialog;
  }

  // A portfolio without cash holding AAA 10, bought at its served close, and BBB 5 at 30, a price no history
  // shows; SPY is the benchmark. Opened on `prices`, whose held reply is the one still missing on return.
  std::unique_ptr<CPerformanceDlg> openWaitingForHeld(test::PriceServer& prices) {
    Node* patient = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Patient");
    m_store.addTransaction(*patient, bought("2024-01-03", T::buy, "AAA", 10));
    m_store.addTransaction(*patient, txn(0, "2024-02-01", T::buy, "BBB", 5, 30));
    auto dialog = openOn(prices.loader.get(), patient->id);
    const QLabel* status = child<QLabel>(dialog.get(), "status");
    if (!QTest::qWaitFor([&] { return status->text() == QStringLiteral("Loading price history: 2 of 3..."); }, 20000))
      return nullptr;
    return dialog;
  }

  // Lets the held reply go and returns it once the window has had it too. The window asked first, so its copy is
  // posted first; nothing when the reply never came or went to a job other than the window's.
  static std::optional<ChartResult> releaseHeldReply(test::PriceServer& prices, const std::string& symbol) {
    std::optional<ChartResult> late;
    const ReceiverToken token = makeReceiverToken();
    ChartRequest request;
    request.symbol = symbol;
    request.interval = 5;
    request.range = historyLoaderRange(todayDate() - parseDate("2024-01-03"));
    request.listener = {token, CPerformanceDlg::kHistoryMessage,
                        [&late](ChartResult result) { late = std::move(result); }};
    prices.loader->RequestChart(request);
    prices.releaseHeld();
    if (!QTest::qWaitFor([&] { return late.has_value(); }, 20000)) return std::nullopt;
    const auto requests = prices.server.requests();
    if (std::count_if(requests.begin(), requests.end(),
                      [&](const test::RecordedRequest& r) { return test::requestedSymbol(r.target) == symbol; }) != 1)
      return std::nullopt;
    return late;
  }

  template <class W>
  static W* child(QObject* dialog, const char* name) {
    return dialog->findChild<W*>(QString::fromUtf8(name));
  }

 private slots:
  void initTestCase() { m_prices = std::make_unique<test::PriceServer>(); }
  void cleanupTestCase() { m_prices.reset(); }

  void init() {
    m_store = DataStore();
    m_settings = MemorySettingsStore();
    m_growth = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Growth");
    m_growth->trackCash = true;
    for (const Transaction& t :
         {txn(0, "2024-01-02", T::deposit, "", 0, 0, 0, 20000), bought("2024-01-03", T::buy, "AAA", 100),
          bought("2024-03-01", T::buy, "BBB", 50), txn(0, "2024-06-14", T::dividend, "AAA", 0, 0, 0, 150),
          txn(0, "2024-09-03", T::withdrawal, "", 0, 0, 0, 2000), bought("2025-02-03", T::sell, "BBB", 20)})
      m_store.addTransaction(*m_growth, t);
    m_old = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Old");
    m_store.addTransaction(*m_old, txn(0, "2024-02-01", T::buy, "ZZZ", 10, 20));
  }

  // The histories arrive through the loader; the last day is valued from them, the symbol
  // without history at its price, and the window says so.
  void valuesTheNodeFromTheLoadersHistories() {
    const auto dialog = openLoaded(0);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Performance - Portfolios"));
    const auto& points = dialog->result().points;
    QVERIFY(points.size() > 200);
    QCOMPARE(points.front().day, parseDate("2024-01-02"));
    QCOMPARE(points.back().day, todayDate());
    QVERIFY(qAbs(points.back().value - expectedLastValue(lastWeekday())) < 1e-6);
    QCOMPARE(points.back().netInvested, 20000 - 2000 + 200.0);
    QCOMPARE(child<QLabel>(dialog.get(), "status")->text(),
             QStringLiteral("No price history for ZZZ: valued at the last transaction price."));
    QVERIFY(child<QLabel>(dialog.get(), "summary")->text().startsWith(QStringLiteral("2024-01-02 to ")));
    QVERIFY(child<QLabel>(dialog.get(), "summary")->text().contains(QStringLiteral("SPY ")));
    const QLabel* mwr = child<QLabel>(dialog.get(), "moneyWeighted");
    QVERIFY2(mwr->text().startsWith(QStringLiteral("money-weighted return ")) &&
                 mwr->text().endsWith(QStringLiteral(" a year")),
             qPrintable(mwr->text()));
    QVERIFY(!mwr->toolTip().isEmpty() && !child<QLabel>(dialog.get(), "summary")->toolTip().isEmpty());
    const CPerfChart* chart = dialog->chart();
    QCOMPARE(chart->points().size(), points.size());
    QCOMPARE(chart->points().back().y1, points.back().value);
    QCOMPARE(chart->points().back().y2, points.back().netInvested);
  }

  // Show, Period and Compare redraw and are remembered; a new benchmark is fetched, and one that
  // fails only adds its note. Enter in the field never closes the window.
  void choicesRedrawAndAreRemembered() {
    {
      const auto dialog = openLoaded(m_growth->id);
      QVERIFY(dialog);
      child<QComboBox>(dialog.get(), "show")->setCurrentIndex(1);
      child<QComboBox>(dialog.get(), "period")->setCurrentIndex(4);  // 1 Year
      const auto& shown = dialog->chart()->points();
      QVERIFY(!shown.empty());
      QCOMPARE(shown.front().y1, 0.0);
      // The base is the last day on or before a year ago.
      QVERIFY(shown.front().day >= todayDate() - 370 && shown.front().day <= todayDate() - 365);
      QVERIFY(std::any_of(shown.begin(), shown.end(), [](const PerfChartPoint& p) { return p.hasY2; }));

      auto* benchmark = child<QLineEdit>(dialog.get(), "benchmark");
      benchmark->setFocus();
      benchmark->setText(QStringLiteral("qqq"));
      QTest::keyClick(benchmark, Qt::Key_Return);
      QVERIFY(dialog->isVisible());
      QCOMPARE(benchmark->text(), QStringLiteral("QQQ"));
      QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(dialog.get(), "status")->text(),
                                QStringLiteral("Benchmark QQQ not found."), 10000);
      QVERIFY(std::none_of(dialog->chart()->points().begin(), dialog->chart()->points().end(),
                           [](const PerfChartPoint& p) { return p.hasY2; }));
      child<QCheckBox>(dialog.get(), "compare")->setChecked(false);
      QVERIFY(child<QLabel>(dialog.get(), "status")->text().isEmpty());
    }
    QCOMPARE(m_settings.number("Performance", "Mode", 9), 1u);
    QCOMPARE(m_settings.number("Performance", "Range", 9), 4u);
    QCOMPARE(m_settings.number("Performance", "Compare", 9), 0u);
    QCOMPARE(m_settings.text("Performance", "Benchmark"), std::string("QQQ"));
    m_settings.writeNumber("Performance", "Range", 12);  // out of range reads as All
    CPerformanceDlg again(m_store, m_settings, nullptr, m_growth->id, false);
    QCOMPARE(child<QComboBox>(&again, "show")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(&again, "period")->currentIndex(), 8);
    QVERIFY(!child<QLineEdit>(&again, "benchmark")->isEnabled());
  }

  void csvHoldsTheShownPoints() {
    const auto dialog = openLoaded(m_growth->id);
    QVERIFY(dialog);
    test::TempFolder folder;
    QVERIFY(dialog->writeCsv(QString::fromStdString((folder / "growth.csv").string())));
    const std::string csv = test::readFile(folder / "growth.csv");
    QVERIFY2(csv.rfind("\xEF\xBB\xBF"
                       "Date,Market Value,Net Invested,Gain\r\n2024-01-02,20000,20000,0\r\n",
                       0) == 0,
             csv.substr(0, 120).c_str());
    QCOMPARE(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')), dialog->chart()->points().size() + 1);
  }

  // Without transactions, or without any history, the window says what it has.
  void emptyNodeAndMissingLoader() {
    Node* empty = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Empty");
    CPerformanceDlg none(m_store, m_settings, m_prices->loader.get(), empty->id, false);
    const QString expected =
        QStringLiteral("No transactions yet: add some (Buy, Import) to see the portfolio's value over time.");
    QCOMPARE(none.chart()->message(), expected);
    QCOMPARE(child<QLabel>(&none, "status")->text(), expected);

    CPerformanceDlg offline(m_store, m_settings, nullptr, m_growth->id, false);
    QVERIFY(offline.computed());
    QCOMPARE(child<QLabel>(&offline, "status")->text(),
             QStringLiteral(
                 "No price history for AAA, BBB: valued at the last transaction price.  Benchmark SPY not found."));
  }

  void patienceRunsOut_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("status");
    QTest::newRow("a held symbol") << QStringLiteral("BBB")
                                   << QStringLiteral("No price history for BBB: valued at the last transaction price.");
    QTest::newRow("the benchmark") << QStringLiteral("SPY") << QStringLiteral("Benchmark SPY not found.");
  }

  // A host keeps one history back: when the patience runs out the window computes with the others and names the
  // missing one; the reply that comes after all changes nothing.
  void patienceRunsOut() {
    QFETCH(QString, held);
    QFETCH(QString, status);
    const bool benchmarkHeld = held == QStringLiteral("SPY");
    test::PriceServer prices(held.toStdString());
    const auto dialog = openWaitingForHeld(prices);
    QVERIFY(dialog);
    QVERIFY(!dialog->computed());
    dialog->setPatience(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->computed(), 5000);

    const QLabel* statusLabel = child<QLabel>(dialog.get(), "status");
    const QLabel* summary = child<QLabel>(dialog.get(), "summary");
    QCOMPARE(statusLabel->text(), status);
    QCOMPARE(dialog->result().withoutHistory,
             benchmarkHeld ? std::vector<std::string>() : std::vector<std::string>{"BBB"});
    const double bbbPrice = benchmarkHeld ? servedClose("BBB", lastWeekday()) : 30;
    QVERIFY(qAbs(dialog->result().points.back().value - (10 * servedClose("AAA", lastWeekday()) + 5 * bbbPrice)) <
            1e-6);
    QCOMPARE(summary->text().contains(QStringLiteral("SPY ")), !benchmarkHeld);
    if (!benchmarkHeld) QVERIFY(test::saveScreenshot(dialog.get(), QStringLiteral("performance_dlg_timed_out")));

    const QString summaryBefore = summary->text();
    const std::vector<PerfChartPoint> shown = dialog->chart()->points();
    const auto late = releaseHeldReply(prices, held.toStdString());
    QVERIFY(late && late->series);
    QCOMPARE(statusLabel->text(), status);
    QCOMPARE(summary->text(), summaryBefore);
    QCOMPARE(dialog->chart()->points().size(), shown.size());
    QCOMPARE(dialog->chart()->points().back().y1, shown.back().y1);
  }

  // With only the benchmark outstanding, choosing one the portfolio holds leaves nothing to wait for: the window
  // computes at once instead of after its patience, and ignores the old benchmark's reply when it comes.
  void replacingTheLastPendingBenchmarkComputesAtOnce() {
    test::PriceServer prices("SPY");
    const auto dialog = openWaitingForHeld(prices);
    QVERIFY(dialog);
    auto* benchmark = child<QLineEdit>(dialog.get(), "benchmark");
    benchmark->setFocus();
    benchmark->setText(QStringLiteral("aaa"));
    QTest::keyClick(benchmark, Qt::Key_Return);
    QVERIFY(dialog->computed());
    const QLabel* statusLabel = child<QLabel>(dialog.get(), "status");
    const QLabel* summary = child<QLabel>(dialog.get(), "summary");
    QCOMPARE(statusLabel->text(), QString());
    QVERIFY2(summary->text().contains(QStringLiteral(",  AAA ")), qPrintable(summary->text()));

    const QString summaryBefore = summary->text();
    QVERIFY(releaseHeldReply(prices, "SPY"));
    QCOMPARE(statusLabel->text(), QString());
    QCOMPARE(summary->text(), summaryBefore);
  }

  // Destroyed while its benchmark field has the focus and an unconfirmed text, the window must not be reached by
  // the field losing the focus as the window goes.
  void destroyedWhileTheBenchmarkFieldHasTheFocus() {
    auto dialog = openLoaded(m_growth->id);
    QVERIFY(dialog);
    auto* benchmark = child<QLineEdit>(dialog.get(), "benchmark");
    benchmark->setFocus();
    QTest::keyClicks(benchmark, QStringLiteral("Q"));
    QVERIFY(benchmark->hasFocus());
    dialog.reset();
  }

  // A plot with no room to draw in leaves the background alone, legend included; with room, the
  // legend is there.
  void aPlotWithoutRoomDrawsNothing() {
    CPerfChart chart;
    chart.setData({{parseDate("2024-01-02"), 100, 90, true}, {parseDate("2024-01-03"), 110, 90, true}}, false,
                  QStringLiteral("Market value"), QStringLiteral("Net invested"), QString());
    const auto inkedPixels = [&chart](int height) {
      QImage image(400, height, QImage::Format_RGB32);
      QPainter painter(&image);
      chart.paintChart(painter, image.rect(), 96, false, false);
      painter.end();
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
      return inked;
    };
    QCOMPARE(inkedPixels(70), 0);
    QVERIFY(inkedPixels(200) > 0);
  }

  // The hover read-out, in light and dark, and the chart printed as drawing.
  void picturesAndPrint() {
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      const auto dialog = openLoaded(0, dark);
      QVERIFY(dialog);
      CPerfChart* chart = dialog->chart();
      QTest::mouseMove(chart, QPoint(chart->width() * 2 / 3, chart->height() / 2));
      QTRY_VERIFY(chart->hoverIndex().has_value());
      QVERIFY(test::saveScreenshot(
          dialog.get(), dark ? QStringLiteral("performance_dlg_dark") : QStringLiteral("performance_dlg_light")));
      child<QComboBox>(dialog.get(), "show")->setCurrentIndex(1);
      QVERIFY(test::saveScreenshot(dialog.get(), dark ? QStringLiteral("performance_dlg_return_dark")
                                                      : QStringLiteral("performance_dlg_return_light")));
      child<QComboBox>(dialog.get(), "show")->setCurrentIndex(0);
      if (dark || !test::PdfCapture::toolsPresent()) continue;
      QTest::mouseMove(chart, QPoint(chart->width() / 3, chart->height() / 2));
      QTRY_VERIFY(chart->hoverIndex().has_value());
      test::PdfCapture pdf(QStringLiteral("performance_chart"));
      dialog->print();
      QCOMPARE(pdf.jobs, 1);
      QVERIFY(pdf.landscape);
      QCOMPARE(pdf.imageCount(), 0);
      const QString text = pdf.text();
      for (const QString& expected :
           {QStringLiteral("Performance - Portfolios"), QStringLiteral("Value, period: All, compared with SPY"),
            QStringLiteral("Market value"), QStringLiteral("time-weighted return")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
      QVERIFY(chart->hoverIndex().has_value());  // the print left the screen's marker alone
      pdf.savePages();
    }
    applyApplicationTheme(false);
  }
};

QTEST_MAIN(PerformanceDlgTest)
#include "performance_dlg_test.moc"
