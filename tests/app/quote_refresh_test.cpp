/*
 * Drives the running program's quote updates against a local HTTPS server whose answers come from
 * a PriceBoard that the tests change between updates. Each test starts a fresh RunningApp whose
 * HTTP client points at that server, then waits for the start-up update to finish. The tests then
 * check the status panes, the stored watch items, the alerts and the quote cache. The board is
 * shared between the test thread and the server's threads: prices sit behind its mutex, while the
 * status and the stall are atomics read once per request.
 */
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/portfolio_app.h"
#include "app/quote_list.h"
#include "app/quote_updater.h"
#include "model/settings_store.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "dialog_driver.h"
#include "running_app.h"
#include "symbols/symbol_directory_state.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <map>
#include <mutex>

using namespace pv;

namespace {

// Prices the local server answers with, changed by the tests between updates.
class PriceBoard {
 public:
  void set(const std::string& symbol, double last) {
    // Needed because the server's threads read m_prices while a test changes a price.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prices[symbol] = last;
  }
  // Example: a target ending "symbols=AAPL,XYZ" becomes the list "AAPL,XYZ,", which yields only
  // {"AAPL":{"Last":212.500000,"PreviousClose":211.500000,"Volume":1000}}, since std::to_string
  // writes six decimals.
  test::ServerReply reply(const test::RecordedRequest& request) {
    // A status other than 200 is returned as it stands, with the body "busy" and no prices, for
    // every batch.
    if (m_status != 200) return {m_status.load(), {}, "busy"};
    // A stall still answers 200 with an empty object, but it asks the server to wait m_stallMs
    // before sending the head.
    if (m_stallMs > 0) {
      test::ServerReply stalled{200, {}, "{}"};
      stalled.stallBeforeHeadMs = m_stallMs;
      return stalled;
    }
    const std::string target = request.target;
    const size_t at = target.find("symbols=");
    std::string body = "{";
    if (at != std::string::npos) {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The offset 8 is the length of "symbols=", and the rest of the target is taken as the list.
      // The trailing comma lets the loop end the last symbol the same way it ends the others.
      std::string list = target.substr(at + 8) + ",";
      for (size_t start = 0, comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
        const std::string symbol = list.substr(start, comma - start);
        const auto price = m_prices.find(symbol);
        // Symbols missing from the board are left out, so the reply can be "{}".
        if (price == m_prices.end()) continue;
        if (body.size() > 1) body += ",";
        // PreviousClose is always exactly one below Last.
        body += "\"" + symbol + "\":{\"Last\":" + std::to_string(price->second) + ",\"PreviousClose\":" +
                std::to_string(price->second - 1) + ",\"Volume\":1000}";
      }
    }
    return {200, {"Content-Type: application/json"}, body + "}"};
  }
  // These are public atomics, so a test can set them without the mutex while requests are in
  // flight.
  std::atomic<int> m_status{200};
  std::atomic<int> m_stallMs{0};

 private:
  std::mutex m_mutex;
  std::map<std::string, double> m_prices;
};

}  // namespace

class QuoteRefreshTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PriceBoard> m_board;
  std::unique_ptr<test::LocalHttpsServer> m_server;
  std::unique_ptr<test::RunningApp> m_run;

  CMainFrame& frame() { return m_run->frame(); }
  QString pane(int index) { return frame().statusPane(index)->text(); }

  // QTRY spins the event loop for up to 10 s until the updater reports it has stopped.
  void runUpdate() {
    frame().onCommand(kCmdGetQuotes);
    QTRY_VERIFY_WITH_TIMEOUT(!frame().quoteUpdater().running(), 10000);
  }

 private slots:
  void init() {
    m_run = std::make_unique<test::RunningApp>();
    m_run->settings.writeNumber("Settings", "AlertSound", 0);
    m_board = std::make_unique<PriceBoard>();
    for (const auto& [symbol, price] : std::map<std::string, double>{
             {"AAPL", 212.5}, {"MSFT", 449.0}, {"VTI", 262.0}, {"JNJ", 150.0}, {"SPY", 544.0},
             {"NVDA", 126.0}, {"TSLA", 182.0}, {"AMZN", 185.0}, {"GOOGL", 176.0}, {"META", 500.0}})
      m_board->set(symbol, price);
    // The lambda keeps a raw board pointer. init replaces m_board only after cleanup has destroyed
    // the previous server.
    m_server = std::make_unique<test::LocalHttpsServer>(
        [board = m_board.get()](const test::RecordedRequest& request) { return board->reply(request); });
    // This must come before start(), so that the start-up update already uses the local server.
    m_run->app->setHttpClient(std::make_shared<HttpClient>(test::localClientConfig(*m_server)));
    QVERIFY(m_run->start());
    // The start-up update runs by itself after 400 ms.
    QTRY_COMPARE_WITH_TIMEOUT(pane(0), QStringLiteral(" Quotes updated"), 10000);
  }

  void cleanup() {
    m_board->m_stallMs = 0;
    // The app goes before the server it talks to.
    m_run.reset();
    m_server.reset();
  }

  void updateMergesQuotesSetsWatchStartAndWritesTheCache() {
    QVERIFY(pane(2).startsWith("Quotes "));
    QVERIFY(!pane(2).contains("failed"));
    const Quote* aapl = m_run->app->quotes().find("AAPL");
    QVERIFY(aapl);
    QCOMPARE(aapl->last, 212.5);
    QVERIFY(!aapl->fromCache);
    // GOOGL was watched without a start price: the first fresh quote gives it one.
    const Node* tech = m_run->store().findNode(110);
    QCOMPARE(tech->items[1].symbol, std::string("GOOGL"));
    QCOMPARE(tech->items[1].start, 176.0);
    // A nonzero date shows the start was set by this update.
    QVERIFY(tech->items[1].startDate != 0);
    QVERIFY(std::filesystem::exists(m_run->data.path() / "lastquotes.json"));
    // F5 is disabled while an update runs and enabled afterwards.
    QVERIFY(frame().action(kCmdGetQuotes)->isEnabled());
  }

  // A symbol added without a name gets the one a newer directory knows at the next update.
  void anUpdateFillsNamesFromTheDirectory() {
    Node* tech = m_run->store().findNode(110);
    WatchItem item;
    item.symbol = "QQQM";
    tech->items.push_back(item);
    symbolDirectory().publish(std::make_shared<const CSymbolDirectory>(
        "Symbol|Security Name|ETF\nQQQM|Invesco NASDAQ 100 ETF|Y\n", "", 0));
    runUpdate();
    QCOMPARE(QString::fromStdString(m_run->store().names().at("QQQM")), QStringLiteral("Invesco NASDAQ 100 ETF"));
    QCOMPARE(QString::fromStdString(m_run->reloaded().companyName("QQQM")), QStringLiteral("Invesco NASDAQ 100 ETF"));
    // Publishing an empty directory undoes the one above for the tests that follow.
    symbolDirectory().publish(std::make_shared<const CSymbolDirectory>());
  }

  void alertsFireOnceAndRearmWhenTheConditionClears() {
    // JNJ below 140 is armed; NVDA above 120 had fired before and is still above.
    m_board->set("JNJ", 130.0);
    runUpdate();
    // Without a notification area the notice takes pane 0, and the end of the update that
    // follows it does not wipe it out.
    QCOMPARE(pane(0), QStringLiteral("Stock alert: JNJ Last Price <= 140.00 (now 130.00)"));
    // Writing the usual end-of-update text must leave the alert notice in place.
    frame().setStatusText(0, QStringLiteral(" Quotes updated"));
    QCOMPARE(pane(0), QStringLiteral("Stock alert: JNJ Last Price <= 140.00 (now 130.00)"));
    const Alert& jnj = m_run->store().alerts()[1];
    QVERIFY(!jnj.armed);
    QCOMPARE(jnj.lastValue, 130.0);
    QVERIFY(!jnj.lastFired.empty());

    m_board->set("JNJ", 129.0);  // still below: no second firing
    runUpdate();  // the user's next command writes pane 0 again
    QCOMPARE(pane(0), QStringLiteral(" Quotes updated"));
    // lastValue stays at 130 because 129 did not fire again.
    QCOMPARE(m_run->store().alerts()[1].lastValue, 130.0);

    // JNJ back above 140 and NVDA below 120 clear both conditions, so both alerts rearm.
    m_board->set("JNJ", 150.0);
    m_board->set("NVDA", 100.0);
    runUpdate();
    QVERIFY(m_run->store().alerts()[1].armed);
    QVERIFY(m_run->store().alerts()[0].armed);
  }

  void failedBatchesAreReportedAndManualUpdatesAsk() {
    m_board->m_status = 429;
    test::BoxSeen shown;
    // Closes the error box and records its text.
    test::closeModal(&shown);
    runUpdate();
    QTRY_COMPARE(shown.text, QStringLiteral("The quotes server returned HTTP 429"));
    QCOMPARE(pane(0), QStringLiteral(" The quotes server returned HTTP 429"));
    QVERIFY(pane(2).endsWith("(partly failed)"));
    m_board->m_status = 200;
  }

  void aStalledServerTimesOutAndTheWindowStaysResponsive() {
    // A 3000 ms stall against a 300 ms timeout guarantees the update is still waiting when the
    // test checks it.
    m_board->m_stallMs = 3000;
    QuoteUpdater& updater = frame().quoteUpdater();
    updater.setTimeout(std::chrono::milliseconds(300));
    frame().onCommand(kCmdGetQuotes);
    QVERIFY(updater.running());
    QCOMPARE(pane(0), QStringLiteral(" Updating quotes..."));
    QVERIFY(!frame().action(kCmdGetQuotes)->isEnabled());
    int ticks = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, [&ticks] { ++ticks; });
    heartbeat.start(20);
    QTest::qWait(500);
    // Over 500 ms a 20 ms timer could tick about 25 times, so a floor of 10 leaves slack for a
    // busy machine.
    QVERIFY(ticks >= 10);  // the event loop ran all along
    // Calls tick() directly so the timeout check runs now.
    updater.tick();
    QVERIFY(!updater.running());
    QCOMPARE(pane(0), QStringLiteral(" The quote update timed out"));
    QVERIFY(pane(2).endsWith("(timed out)"));
    m_board->m_stallMs = 0;
  }
};

QTEST_MAIN(QuoteRefreshTest)
#include "quote_refresh_test.moc"
