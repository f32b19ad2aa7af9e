/*
 * Drives the symbol search dialog against a local HTTPS server whose handler returns a fixed or
 * per-request reply, then checks the request target, how reply lines become list rows, the status
 * line and how chosen symbols come back. The helpers at the top find the dialog's children by
 * object name, so renaming a widget in the dialog breaks these lookups. One settings store is
 * shared by every slot, and QtTest runs the slots in declaration order, so the matching saved by
 * the second test is still set in the third. The last two tests open the search through the hooks
 * of the watch item and chart dialogs, answering it from a handler given the dialog once a button
 * opens it.
 */
#include "app/watch_item_dlg.h"
#include "chart/ui/new_chart_dlg.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "symbols/ui/symbol_search_dlg.h"
#include "widgets/theme.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <chrono>

using namespace pv;

namespace {

// Each helper looks its child up again on every call, so a test always sees the dialog's current
// widgets.
QString status(QDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("status"))->text(); }
QTreeWidget* matches(QDialog& dialog) { return dialog.findChild<QTreeWidget*>(QStringLiteral("matches")); }
QLineEdit* field(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Gives one "symbol|name" text per top-level row, in list order, so tests can compare whole lists
// at once.
QStringList rows(QDialog& dialog) {
  QStringList texts;
  for (int i = 0; i < matches(dialog)->topLevelItemCount(); ++i)
    texts << matches(dialog)->topLevelItem(i)->text(0) + "|" + matches(dialog)->topLevelItem(i)->text(1);
  return texts;
}

// Focuses the query box first so the Return key goes to it and starts the search; the text is set
// whole, so no per-keystroke behaviour is exercised.
void search(QDialog& dialog, const QString& text) {
  field(dialog, "query")->setFocus();
  field(dialog, "query")->setText(text);
  QTest::keyClick(field(dialog, "query"), Qt::Key_Return);
}

// Seven CRLF-ended lines: one quoted with a comma inside its name, one symbol with a blank, one
// repeated symbol, one empty line, one lower-case symbol with a tab in its name, and a last name
// with non-ASCII bytes; four of them become rows.
const char* const kGeneralReply =
    "GE,General Electric Company\r\n"
    "\"GEHC\",\"GE HealthCare Technologies, Inc.\"\r\n"
    "BRK B,Berkshire with a blank\r\n"
    "GE,General Electric again\r\n"
    "\r\n"
    "brk.b,Berkshire Hathaway\tClass B\r\n"
    "SOC,Soci\xE9t\xE9 G\xE9n\xE9rale\r\n";

}  // namespace

// Holds one in-memory settings store for all its slots, so what one test saves is read by the
// tests after it.
class SymbolSearchTest : public QObject {
  Q_OBJECT

  MemorySettingsStore m_settings;

 private slots:
  // The query travels percent-encoded with the chosen matching; the reply fills the list
  // without repeats or blank symbols; rows chosen fill the Symbol box; Enter in the list selects.
  void searchFillsTheListAndEnterInTheListSelects() {
    // Every request gets the same 200 reply with kGeneralReply as its body.
    test::LocalHttpsServer server(
        [](const test::RecordedRequest&) { return test::ServerReply(200, {}, kGeneralReply); });
    auto client = std::make_shared<HttpClient>(test::localClientConfig(server));
    CSymbolSearchDlg dialog(client, m_settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(status(dialog), QStringLiteral("Type a company name (or the start of a symbol) and press Enter."));
    // The query has spaces at both ends; the target checked below shows it trimmed, the inner
    // space sent as %20, and case=V1 for the default matching.
    search(dialog, QStringLiteral("  general electric "));
    // QTRY_COMPARE keeps the event loop running while it polls, since the reply arrives
    // asynchronously. The blank-symbol line, the repeated symbol and the empty line are dropped,
    // leaving 4 of 7.
    QTRY_COMPARE(status(dialog), QStringLiteral("4 matches. Double-click or press Enter to select."));
    QCOMPARE(server.requests().at(0).target, std::string("/findsymbol.php?search=general%20electric&case=V1"));
    // The quoted name keeps its comma, the lower-case symbol is upper-cased, its tab becomes a
    // space, and the last name arrives as UTF-8 text.
    QCOMPARE(rows(dialog), (QStringList{"GE|General Electric Company", "GEHC|GE HealthCare Technologies, Inc.",
                                        "BRK.B|Berkshire Hathaway Class B",
                                        QString::fromUtf8("SOC|Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale")}));
    // Once results arrive, the first row is already selected and copied into the Symbol box, and
    // focus sits in the list so that Enter there selects.
    QCOMPARE(field(dialog, "symbols")->text(), QStringLiteral("GE"));
    QCOMPARE(dialog.focusWidget(), matches(dialog));
    // The edits read larger than the dialog; the symbol column fits its longest symbol.
    for (const char* name : {"query", "symbols"})
      QVERIFY(QFontInfo(field(dialog, name)->font()).pixelSize() > QFontInfo(dialog.font()).pixelSize());
    const QFontMetrics metrics(matches(dialog)->font());
    // The symbol column is wider than BRK.B, the longest symbol, yet under 90 pixels, so it is
    // sized to the symbols rather than to the names.
    QVERIFY(matches(dialog)->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("BRK.B")));
    QVERIFY(matches(dialog)->columnWidth(0) < 90);
    // Screenshots are taken in both themes; the light theme is restored afterwards so later checks
    // and tests do not run dark.
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      QVERIFY(test::saveScreenshot(&dialog, dark ? QStringLiteral("symbol_search_dark")
                                                 : QStringLiteral("symbol_search_light")));
    }
    applyApplicationTheme(false);

    // Selecting rows 1 and 2 adds them to row 0, which is already selected, and the Symbol box
    // lists all three in list order, joined by ", ".
    for (int i = 1; i < 3; ++i) matches(dialog)->topLevelItem(i)->setSelected(true);
    QCOMPARE(field(dialog, "symbols")->text(), QStringLiteral("GE, GEHC, BRK.B"));
    // Return in the list accepts the dialog, and resultSymbols gives the selected symbols in the
    // same order.
    QTest::keyClick(matches(dialog), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.resultSymbols(), (std::vector<std::string>{"GE", "GEHC", "BRK.B"}));
  }

  // Failures and empty answers show in the status line; the matching chosen last is kept.
  void statusLineAndRememberedMatching() {
    // The handler reads this through the reference on each request: 0 gives an empty 200 body and
    // 503 gives a busy error.
    int answer = 0;
    test::LocalHttpsServer server([&answer](const test::RecordedRequest&) {
      return answer == 503 ? test::ServerReply(503, {}, "busy") : test::ServerReply(200, {}, "");
    });
    auto client = std::make_shared<HttpClient>(test::localClientConfig(server));
    {
      CSymbolSearchDlg dialog(client, m_settings);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      search(dialog, QStringLiteral("nothing"));
      // An empty body under the default matching suggests Contains, and focus goes back to the
      // query box for another try.
      QTRY_COMPARE(status(dialog), QStringLiteral("No matches. Try \"Contains\" or fewer words."));
      QCOMPARE(dialog.focusWidget(), field(dialog, "query"));
      dialog.findChild<QRadioButton*>(QStringLiteral("contains"))->setChecked(true);
      search(dialog, QStringLiteral("nothing"));
      // With Contains already chosen, the hint is dropped and the target carries case=V2.
      QTRY_COMPARE(status(dialog), QStringLiteral("No matches."));
      QCOMPARE(server.requests().back().target, std::string("/findsymbol.php?search=nothing&case=V2"));
      answer = 503;
      search(dialog, QStringLiteral("busy"));
      QTRY_COMPARE(status(dialog),
                   QStringLiteral("The symbol lookup server answered HTTP 503. Please try again later."));
      // The error leaves the list empty instead of keeping the earlier rows.
      QVERIFY(rows(dialog).isEmpty());

      field(dialog, "symbols")->setFocus();
      QTest::keyClick(field(dialog, "symbols"), Qt::Key_Return);  // Enter in the Symbol box selects
      // With nothing selected and nothing typed, Enter only sets this status and the dialog stays
      // open.
      QCOMPARE(status(dialog), QStringLiteral("Select a symbol in the list, or type one in the Symbol box."));
      QVERIFY(dialog.isVisible());
    }
    // The fallback 9 would come back if nothing were stored; 1 means Contains was saved, and a new
    // dialog starts with it checked.
    QCOMPARE(m_settings.number("Settings", "SymbolSearchContains", 9), 1u);
    CSymbolSearchDlg reopened(client, m_settings);
    QVERIFY(reopened.findChild<QRadioButton*>(QStringLiteral("contains"))->isChecked());

    // Copies the working config but points the lookup host at a closed local port, so the
    // connection itself fails instead of getting an HTTP answer.
    auto unreachable = test::localClientConfig(server);
    unreachable.hosts.lookupHost = "127.0.0.1:" + std::to_string(test::closedPort());
    CSymbolSearchDlg offline(std::make_shared<HttpClient>(unreachable), m_settings);
    offline.show();
    search(offline, QStringLiteral("acme"));
    QTRY_COMPARE(status(offline), QStringLiteral("Could not connect to the symbol lookup server."));
  }

  // A search started while another waits cancels it at once: only the second answer shows.
  void secondSearchReplacesAStalledOne() {
    // Requests whose target holds "slow" stall 10 s before any header; all others are answered at
    // once.
    test::LocalHttpsServer server([](const test::RecordedRequest& request) {
      test::ServerReply reply(200, {},
                              request.target.find("slow") != std::string::npos ? "SLOW,Slow Inc" : "FAST,Fast Inc");
      if (request.target.find("slow") != std::string::npos) reply.stallBeforeHeadMs = 10000;
      return reply;
    });
    auto client = std::make_shared<HttpClient>(test::localClientConfig(server));
    CSymbolSearchDlg dialog(client, m_settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    search(dialog, QStringLiteral("slow"));
    // Waits until the slow request has reached the server, so the second search meets a request
    // still in flight.
    QTRY_COMPARE(server.requests().size(), size_t{1});
    const auto started = std::chrono::steady_clock::now();
    // Starts With is set explicitly because the previous test left Contains saved in the shared
    // settings.
    dialog.findChild<QRadioButton*>(QStringLiteral("startsWith"))->setChecked(true);
    search(dialog, QStringLiteral("fast"));
    QTRY_COMPARE(rows(dialog), QStringList{"FAST|Fast Inc"});
    // Finishing in under 5 s, half the stall, shows the rows did not wait for the slow request.
    QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(5));
    // After a further pause the rows are unchanged, so no late slow answer replaced them.
    QTest::qWait(50);
    QCOMPARE(rows(dialog), QStringList{"FAST|Fast Inc"});
  }

  // From Add Symbol: the chosen symbol goes into the watch item's symbol field.
  void addSymbolTakesTheChosenSymbol() {
    test::LocalHttpsServer server(
        [](const test::RecordedRequest&) { return test::ServerReply(200, {}, "ACME,Acme Corp"); });
    auto client = std::make_shared<HttpClient>(test::localClientConfig(server));
    DataStore store;
    CWatchItemDlg watch(store, WatchItem{}, true, {});
    // The hook receives the watch dialog as parent when its search button is clicked, and opens
    // the search over the shared client and settings.
    watch.setSymbolSearch([&](QWidget* parent) { return searchForSymbol(client, m_settings, parent); });
    watch.show();
    // The handler is registered before the click that opens the search dialog; it searches, waits
    // for the single row and presses Return in the list.
    test::whenModal<CSymbolSearchDlg>([](CSymbolSearchDlg* dialog) {
      search(*dialog, QStringLiteral("acme"));
      QTRY_COMPARE(rows(*dialog), QStringList{"ACME|Acme Corp"});
      QTest::keyClick(matches(*dialog), Qt::Key_Return);
    });
    watch.findChild<QPushButton*>(QStringLiteral("search"))->click();
    QCOMPARE(watch.findChild<QLineEdit*>(QStringLiteral("symbol"))->text(), QStringLiteral("ACME"));
  }

  // From the chart's symbol dialog: every chosen symbol comes back; Change Symbol takes them in
  // place of its text, Compare With adds them behind what was typed, wherever the caret was.
  void chartSymbolDialogTakesEveryChosenSymbol() {
    test::LocalHttpsServer server([](const test::RecordedRequest&) {
      return test::ServerReply(200, {}, "ACME,Acme Corp\nBRK.B,Berkshire\nCAFE,Cafe Inc\n");
    });
    auto client = std::make_shared<HttpClient>(test::localClientConfig(server));
    // Installs the chart dialogs' search hook; without one the dialog has no search button, as the
    // end of the test checks.
    setChartSymbolSearch([&](QWidget* parent) { return searchForSymbolList(client, m_settings, parent); });
    // Each run searches for "a", waits for the three rows, selects them all and accepts, so every
    // case receives ACME, BRK.B and CAFE in that order.
    const auto chooseAll = [] {
      test::whenModal<CSymbolSearchDlg>([](CSymbolSearchDlg* searchDialog) {
        search(*searchDialog, QStringLiteral("a"));
        QTRY_COMPARE(rows(*searchDialog).size(), 3);
        matches(*searchDialog)->selectAll();
        QTest::keyClick(matches(*searchDialog), Qt::Key_Return);
      });
    };
    // Change mode replaces the text. Compare mode trims each typed piece and drops empty ones,
    // then appends the chosen symbols; for example " qqq, spy ,, " becomes "qqq, spy" before them,
    // and empty text leaves only the chosen symbols.
    const struct {
      CNewChartDlg::Mode mode;
      QString typed;
      const char* expected;
    } cases[] = {
        {CNewChartDlg::Mode::changeSymbol, QStringLiteral("MSFT"), "ACME, BRK.B, CAFE"},
        {CNewChartDlg::Mode::compare, QStringLiteral("qqq"), "qqq, ACME, BRK.B, CAFE"},
        {CNewChartDlg::Mode::compare, QStringLiteral(" qqq, spy ,, "), "qqq, spy, ACME, BRK.B, CAFE"},
        {CNewChartDlg::Mode::compare, QString(), "ACME, BRK.B, CAFE"},
    };
    for (const auto& c : cases) {
      CNewChartDlg dialog(c.mode, "MSFT");
      dialog.show();
      auto* box = dialog.findChild<QLineEdit*>();
      if (c.mode == CNewChartDlg::Mode::compare) box->setText(c.typed);
      // The caret is put at 0 so the appended symbols are shown to go to the end regardless of it,
      // and the caret is expected at the end afterwards.
      box->setCursorPosition(0);
      chooseAll();
      dialog.findChild<QPushButton*>(QStringLiteral("search"))->click();
      QCOMPARE(QString::fromStdString(dialog.text()), QString::fromLatin1(c.expected));
      QCOMPARE(box->cursorPosition(), box->text().size());
    }
    // Clearing the hook removes the search button from dialogs made afterwards.
    setChartSymbolSearch({});
    CNewChartDlg plain(CNewChartDlg::Mode::compare, "MSFT");
    QVERIFY(!plain.findChild<QPushButton*>(QStringLiteral("search")));
  }
};

QTEST_MAIN(SymbolSearchTest)
#include "symbol_search_test.moc"
