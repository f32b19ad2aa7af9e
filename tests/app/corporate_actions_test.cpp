// The corporate-action check from the chart service to the portfolio: the progress window
// fetches the events from a local HTTPS chart service, the review lists what is missing, and OK
// commits it.
#include "accounting/transaction_builder.h"
#include "accounting/position_engine.h"
#include "app/command_ids.h"
#include "app/corporate_actions_dlg.h"
#include "chart/loader_clock.h"
#include "dialog_driver.h"
#include "import/ui/import_dlg.h"
#include "import/ui/import_rows_model.h"
#include "model/datastore.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "platform/qt_ui_dispatcher.h"
#include "price_server.h"
#include "reports/daily_reply.h"
#include "running_app.h"
#include "support/temp_folder.h"
#include "widgets/theme.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace pv;

namespace {

// Gives the seconds for 14:30 of the day: the day number times 86400, plus 14 × 3600 + 30 × 60 =
// 52200. This is the form the event timestamps take in the reply.
std::int64_t openTime(const char* date) { return std::int64_t{parseDate(date)} * 86400 + 14 * 3600 + 30 * 60; }

// XYZ split 2-for-1 on 2024-03-01 and paid 0.125 a share on 2024-05-01; ABC has no events.
test::ServerReply servedChart(const test::RecordedRequest& request) {
  const std::string symbol = test::requestedSymbol(request.target);
  // Any other symbol gets a 404 with an HTML body. The third slot relies on this for GONE, which
  // is then reported as having no chart data.
  if (symbol != "XYZ" && symbol != "ABC") return test::ServerReply(404, {}, "<html>gone</html>");
  nlohmann::json reply = nlohmann::json::parse(
      test::dailyReply(symbol, std::vector<std::pair<const char*, double>>{
                                   {"2024-01-02", 40}, {"2024-03-01", 21}, {"2024-05-01", 22}, {"2024-06-03", 23}}));
  // Events are keyed by their timestamp as text, and each also carries it as date: a 2:1 split and
  // a 0.125 dividend.
  if (symbol == "XYZ")
    reply["chart"]["result"][0]["events"] = {
        {"splits",
         {{std::to_string(openTime("2024-03-01")),
           {{"date", openTime("2024-03-01")}, {"numerator", 2}, {"denominator", 1}, {"splitRatio", "2:1"}}}}},
        {"dividends",
         {{std::to_string(openTime("2024-05-01")), {{"date", openTime("2024-05-01")}, {"amount", 0.125}}}}}};
  return test::ServerReply(200, {}, reply.dump());
}

}  // namespace

class CorporateActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void fetchReviewAndCommit() {
    test::LocalHttpsServer server(servedChart);
    HttpClient client(test::localClientConfig(server));
    // The loader reports through ui, which is bound to guard, and it caches into the temp folder.
    // It is started before the dialog and stopped at the end of the slot.
    QObject guard;
    QtUiDispatcher ui(&guard);
    test::TempFolder folder;
    ChartDataLoader loader(client, ui, folder / "cache", systemLoaderClock());
    loader.StartLoader();

    DataStore store;
    store.addDefaults();
    store.setFilePath((folder / "portfolios.json").string());
    Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Broker");
    store.addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "XYZ", 100, 40));
    store.addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "ABC", 10, 40));
    // ABC gets a split entered by hand that the service does not report. The review lists it as a
    // disabled row, and it stays as entered.
    store.addTransaction(*portfolio, test::splitTxn(0, "2024-02-01", "ABC", 2));

    CCorporateActionsDlg fetch(*portfolio, &loader);
    fetch.show();
    // The fetch dialog accepts itself once every symbol has loaded, and the wait allows up to 30
    // s.
    QTRY_COMPARE_WITH_TIMEOUT(fetch.result(), int(QDialog::Accepted), 30000);
    // XYZ brings the split and the dividend, ABC brings nothing, and no symbol lacks data.
    QCOMPARE(fetch.events().size(), size_t{2});
    QVERIFY(fetch.withoutData().empty());

    const ActionCheck check = checkCorporateActions(*portfolio, fetch.events());
    CImportDlg review(store, actionReview(*portfolio, check));
    review.show();
    ImportRowsModel& rows = review.rowsModel();
    // The rows are XYZ's split, XYZ's dividend, and then ABC's questioned split, which can be
    // neither enabled nor checked.
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.index(0, 1).data().toString(), QStringLiteral("Split"));
    QCOMPARE(rows.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!(rows.flags(rows.index(2, 0)) & Qt::ItemIsEnabled));
    QVERIFY(!(rows.flags(rows.index(2, 0)) & Qt::ItemIsUserCheckable));
    // The estimate is corrected to what the broker paid; a text that is no amount is refused.
    const QModelIndex amount = rows.index(1, 7);
    // The dividend is estimated on the shares held after the split: 100 × 2 × 0.125 = 25.
    QCOMPARE(amount.data(Qt::EditRole).toString(), QStringLiteral("25"));
    QVERIFY(!rows.setData(amount, QStringLiteral("none"), Qt::EditRole));
    QVERIFY(rows.setData(amount, QStringLiteral("24.50"), Qt::EditRole));
    QCOMPARE(amount.data().toString(), QStringLiteral("24.50"));
    QVERIFY(!(rows.flags(rows.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(test::saveScreenshot(&review, QStringLiteral("corporate_actions_review")));
    // The dark screenshot is taken after switching the theme, and the light theme is put back at
    // once.
    applyApplicationTheme(true);
    QVERIFY(test::saveScreenshot(&review, QStringLiteral("corporate_actions_review_dark")));
    applyApplicationTheme(false);

    test::BoxSeen seen;
    // The result box opens modally inside accept, so its answer is armed first.
    test::answerBox(QMessageBox::Ok, &seen);
    review.accept();
    QCOMPARE(review.result(), int(QDialog::Accepted));
    QCOMPARE(seen.text, QStringLiteral("Added 2 transactions."));
    const PortfolioResult result = computePortfolio(*portfolio);
    const Position& xyz = result.positions.at("XYZ");
    // The split doubles the shares but keeps the cost, so 4000 over 200 shares is 20 a share. The
    // income is the corrected 24.50, not the estimate.
    QCOMPARE(xyz.shares, 200.0);
    QCOMPARE(xyz.lotCost, 4000.0);
    QCOMPARE(xyz.lots.front().cost / xyz.lots.front().shares, 20.0);
    QCOMPARE(xyz.income, 24.5);
    QCOMPARE(result.positions.at("ABC").shares, 20.0);  // the questioned split stays as entered
    loader.StopLoader();
  }

  // A stalled symbol keeps the progress at 1 of 2 until Cancel ends the wait.
  void cancelWhileASymbolIsPending() {
    // PriceServer holds the reply for BBB, so AAA finishes while BBB stays pending until
    // releaseHeld at the end.
    test::PriceServer prices("BBB");
    DataStore store;
    store.addDefaults();
    Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Waiting");
    store.addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "AAA", 10, 100));
    store.addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "BBB", 10, 40));
    CCorporateActionsDlg fetch(*portfolio, prices.loader.get());
    fetch.show();
    auto* progress = fetch.findChild<QProgressBar*>(QStringLiteral("progress"));
    // Progress reaches 1 once AAA is done, and the wait allows up to 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 1, 20000);
    QCOMPARE(fetch.findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Loading chart data with splits and dividends: 1 of 2..."));
    QVERIFY(test::saveScreenshot(&fetch, QStringLiteral("corporate_actions_progress")));
    fetch.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(fetch.result(), int(QDialog::Rejected));
    // Cancel rejects the dialog but keeps what arrived before it, which is one event here.
    QCOMPARE(fetch.events().size(), size_t{1});
    prices.releaseHeld();
  }

  // The Transactions menu's command on the selected portfolio, through the program's own chart
  // loader, into the saved file.
  void commandCommitsIntoTheSavedFile() {
    test::LocalHttpsServer server(servedChart);
    test::RunningApp run;
    // The client is swapped before start, so the program's own chart loader fetches from the local
    // server.
    run.app->setHttpClient(std::make_shared<HttpClient>(test::localClientConfig(server)));
    QVERIFY(run.start());
    Node* portfolio = run.store().addNode(run.store().portfolios(), NodeKind::portfolio, "Splits");
    run.store().addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "XYZ", 100, 40));
    run.store().addTransaction(*portfolio, test::txn(0, "2024-01-02", TransactionType::buy, "GONE", 5, 10));
    const std::int64_t id = portfolio->id;
    // The tree is refreshed before selecting, so the new portfolio can be selected and the command
    // is enabled for it.
    run.frame().refreshAll(CMainFrame::ViewRefresh::rowsAndTree);
    run.frame().selectNode(id);
    QVERIFY(run.frame().action(kCmdCheckCorporateActions)->isEnabled());

    int listed = 0;
    QString status;
    test::BoxSeen seen;
    test::whenModal<CImportDlg>(
        [&](CImportDlg* review) {
          listed = review->rowsModel().rowCount();
          status = review->findChild<QLabel*>(QStringLiteral("status"))->text();
          test::answerBox(QMessageBox::Ok, &seen);
          review->accept();
        },
        3000);
    run.frame().onCommand(kCmdCheckCorporateActions);
    // There are two rows, XYZ's split and dividend. GONE has no data and is only named in the
    // status text.
    QCOMPARE(listed, 2);
    QVERIFY2(status.endsWith(QStringLiteral("No chart data for: GONE.")), qPrintable(status));
    QCOMPARE(seen.text, QStringLiteral("Added 2 transactions."));
    // This is read back from the saved file. The dividend keeps its estimate of 25 because it was
    // not edited here.
    const DataStore saved = run.reloaded();
    const Node* again = saved.findNode(id);
    QVERIFY(again);
    const Position xyz = computePortfolio(*again).positions.at("XYZ");
    QCOMPARE(xyz.shares, 200.0);
    QCOMPARE(xyz.lotCost, 4000.0);
    QCOMPARE(xyz.income, 25.0);
  }
};

QTEST_MAIN(CorporateActionsTest)
#include "corporate_actions_test.moc"
