/*
 * Checks the symbol suggestion popup attached to the symbol field of the transaction, watch item
 * and alert dialogs, driving it with keys and mouse clicks. A symbol directory read from a test
 * file is published once for the whole run and supplies the rows offered, while the data store is
 * reloaded from a fixture before each test. Popup pairs a dialog's symbol field with the popup
 * window found among that field's children, and reads the rows shown and the highlighted index.
 * The last test replaces the online lookup with a function that blocks until released, to check
 * which answers are shown and which texts are asked about.
 */
#include "symbols/ui/symbol_suggest.h"
#include "app/alert_dlg.h"
#include "app/transaction_dlg.h"
#include "app/watch_item_dlg.h"
#include "dialog_driver.h"
#include "model/background_work.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "platform/qt_ui_dispatcher.h"
#include "support/temp_folder.h"
#include "symbols/suggestion_list.h"
#include "symbols/symbol_directory_state.h"
#include "symbols/ui/suggest_popup_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace pv;

Q_DECLARE_METATYPE(std::shared_ptr<QDialog>)

namespace {

enum class Dialog { transaction, watchItem, alert };

// rows() is empty whenever the window is hidden, so tests treat a hidden popup and one with no
// rows alike; a highlight of -1 means no row is highlighted.
struct Popup {
  QLineEdit* field = nullptr;
  SuggestPopupWindow* window = nullptr;

  QStringList rows() const {
    QStringList symbols;
    if (window->isVisible())
      for (const SymbolSuggestion& row : window->list().rows()) symbols << QString::fromStdString(row.symbol);
    return symbols;
  }
  int highlight() const { return window->list().highlight(); }
};

}  // namespace

class SymbolSuggestTest : public QObject {
  Q_OBJECT

  DataStore m_store;
  QuoteTable m_quotes;

  // Builds and shows a new dialog of the given kind: a buy dated today in portfolio 101, or a
  // watch item dialog given AAPL in its symbol list, which the "added" check in the second test
  // relies on.
  std::unique_ptr<QDialog> open(Dialog kind) {
    std::unique_ptr<QDialog> dialog;
    switch (kind) {
      case Dialog::transaction: {
        Transaction buy;
        buy.type = TransactionType::buy;
        buy.date = todayDate();
        dialog = std::make_unique<CTransactionDlg>(m_store, buy, 101, true);
        break;
      }
      case Dialog::watchItem:
        dialog = std::make_unique<CWatchItemDlg>(m_store, WatchItem{}, true, std::vector<std::string>{"AAPL"});
        break;
      case Dialog::alert: dialog = std::make_unique<CAlertDlg>(m_store, m_quotes, Alert{}, true); break;
    }
    dialog->show();
    dialog->activateWindow();
    return dialog;
  }

  // Finds the popup window as a child of the field, and puts focus in the field so key clicks
  // reach it.
  static Popup popupOf(QDialog& dialog) {
    Popup popup;
    popup.field = dialog.findChild<QLineEdit*>(QStringLiteral("symbol"));
    popup.window = popup.field->findChild<SuggestPopupWindow*>();
    popup.field->setFocus();
    return popup;
  }

 private slots:
  // Publishes one directory for all the tests; it stays in place across slots.
  void initTestCase() {
    symbolDirectory().publish(std::make_shared<CSymbolDirectory>(
        test::readFile(test::testDataPath("symbols/popup_nasdaq.txt")), std::string_view(), 0));
  }

  // Replaces the store and reloads the fixture so each test starts from the same data.
  void init() {
    m_store = DataStore();
    QVERIFY(m_store.loadFromBytes(test::readFile(test::testDataPath("app/entry.json"))).ok());
  }

  void keysDriveThePopupInEachDialog_data() {
    QTest::addColumn<Dialog>("kind");
    QTest::newRow("transaction") << Dialog::transaction;
    QTest::newRow("watch item") << Dialog::watchItem;
    QTest::newRow("alert") << Dialog::alert;
  }

  // Typing offers the directory's rows; the arrows move the highlight within them; Enter picks
  // the highlighted row without closing the dialog; Escape closes the list, then the dialog.
  void keysDriveThePopupInEachDialog() {
    QFETCH(Dialog, kind);
    auto dialog = open(kind);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const Popup popup = popupOf(*dialog);
    QVERIFY(popup.window);

    QTest::keyClicks(popup.field, QStringLiteral("aap"));
    // Three rows for "aap", with row 0 highlighted because the typed text matches its symbol.
    QCOMPARE(popup.rows(), (QStringList{"AAP", "AAPL", "AAPU"}));
    QCOMPARE(popup.highlight(), 0);  // the text is the first row's symbol
    // The popup's top edge lies below the field's bottom edge in screen coordinates.
    QVERIFY(popup.window->geometry().top() > popup.field->mapToGlobal(QPoint(0, popup.field->height())).y());
    // Three Downs from row 0 stop at the last row, 2, and do not wrap.
    QTest::keyClick(popup.field, Qt::Key_Down);
    QTest::keyClick(popup.field, Qt::Key_Down);
    QTest::keyClick(popup.field, Qt::Key_Down);
    QCOMPARE(popup.highlight(), 2);
    QTest::keyClick(popup.field, Qt::Key_Up);
    QCOMPARE(popup.highlight(), 1);
    // Enter picks row 1. Only dialogs that have a company label are checked for the name.
    QTest::keyClick(popup.field, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QVERIFY(!popup.window->isVisible());
    QCOMPARE(popup.field->text(), QStringLiteral("AAPL"));
    if (auto* company = dialog->findChild<QLabel*>(QStringLiteral("companyName")))
      QCOMPARE(company->text(), QStringLiteral("Apple Inc."));

    // A picked text offers nothing until the next edit; Down asks again.
    QVERIFY(!popup.window->isVisible());
    // Down opens the list again for the picked text; the ETF row matches through a word in its
    // name.
    QTest::keyClick(popup.field, Qt::Key_Down);
    QCOMPARE(popup.rows(), (QStringList{"AAPL", "AAPU"}));  // the ETF's name holds the word
    // The first Escape only hides the list; the second reaches the dialog and rejects it.
    QTest::keyClick(popup.field, Qt::Key_Escape);
    QVERIFY(!popup.window->isVisible());
    QVERIFY(dialog->isVisible());
    QTest::keyClick(popup.field, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
  }

  // A symbol-like text that is not the first row's symbol highlights nothing, so Enter goes to
  // OK with the text as typed; rows already in the watchlist are marked.
  void enterWithoutHighlightPressesOk() {
    auto dialog = open(Dialog::watchItem);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const Popup popup = popupOf(*dialog);
    // "apple" matches only by name, so nothing is highlighted, and row 0 is marked as added
    // because the dialog was opened with AAPL.
    QTest::keyClicks(popup.field, QStringLiteral("apple"));
    QCOMPARE(popup.rows(), (QStringList{"AAPL"}));
    QCOMPARE(popup.highlight(), -1);
    QVERIFY(popup.window->list().added(0));
    // Enter with no highlight accepts the dialog, and the typed text is stored upper-cased.
    QTest::keyClick(popup.field, Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(static_cast<CWatchItemDlg&>(*dialog).resultItem().symbol, std::string("APPLE"));
  }

  void commaOrMouseClickEndsTheList() {
    auto dialog = open(Dialog::alert);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const Popup popup = popupOf(*dialog);
    // A comma after the text closes the list; Backspace removes it and brings back the three rows
    // for "aap".
    QTest::keyClicks(popup.field, QStringLiteral("aap,"));
    QVERIFY(!popup.window->isVisible());
    QTest::keyClick(popup.field, Qt::Key_Backspace);
    QCOMPARE(popup.rows().size(), 3);
    // Aims at the middle of the third row: with a row height of 20 this is 1 + 40 + 10 = 51 pixels
    // down. The click picks AAPU and hides the list without closing the dialog.
    const int rowMiddle = 1 + popup.window->rowHeight() * 2 + popup.window->rowHeight() / 2;
    QTest::mouseClick(popup.window, Qt::LeftButton, {}, QPoint(20, rowMiddle));
    QCOMPARE(popup.field->text(), QStringLiteral("AAPU"));
    QVERIFY(!popup.window->isVisible());
    QVERIFY(dialog->isVisible());
  }

  // Texts the directory knows nothing of go to the online lookup after the pause, once per
  // text; its answer shows only while the field still holds the text asked about.
  void onlineLookupAfterThePause() {
    BackgroundWork work;
    // asked counts the lookup calls; answer holds each call in its sleep loop until the test sets
    // it, so the test controls when answers come.
    std::atomic<int> asked{0};
    std::atomic<bool> answer{false};
    // The lookup runs on the background work and reports through the UI dispatcher; it answers ZED
    // for "zedco" and OLD for any other text.
    setOnlineSymbolLookup({&work, std::make_shared<QtUiDispatcher>(this), [&](const std::string& query) {
                             ++asked;
                             while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             return std::optional<std::vector<SymbolSuggestion>>(
                                 {{query == "zedco" ? "ZED" : "OLD", "Zed Company", false, false}});
                           }});
    auto dialog = open(Dialog::transaction);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const Popup popup = popupOf(*dialog);
    QTest::keyClicks(popup.field, QStringLiteral("zedc"));
    // After the pause "zedc" is asked about once; typing O then changes the text while that call
    // still waits.
    QTRY_COMPARE(asked.load(), 1);
    QTest::keyClick(popup.field, Qt::Key_O);
    answer = true;  // the answer for "zedc" comes too late to be shown
    QTest::qWait(100);
    // 100 ms after release, the OLD answer for "zedc" is still not shown, because the field now
    // holds "zedco".
    QVERIFY(popup.rows().isEmpty());
    // The "zedco" lookup is the second call. Its ZED row shows with no highlight because the text
    // differs; Down and Return then pick it and fill in the company name.
    QTRY_COMPARE(popup.rows(), QStringList{"ZED"});
    QCOMPARE(asked.load(), 2);
    QCOMPARE(popup.highlight(), -1);
    QTest::keyClick(popup.field, Qt::Key_Down);
    QTest::keyClick(popup.field, Qt::Key_Return);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("companyName"))->text(), QStringLiteral("Zed Company"));

    QTest::keyClick(popup.field, Qt::Key_Backspace);
    QTest::keyClick(popup.field, Qt::Key_D);
    QTest::qWait(600);
    QCOMPARE(asked.load(), 3);  // "ZE" is too short, "ZED" is new; asked once, it is not asked again
    QTest::keyClick(popup.field, Qt::Key_Backspace);
    QTest::keyClick(popup.field, Qt::Key_D);
    QTest::qWait(600);
    QCOMPARE(asked.load(), 3);
    // Removing the lookup and waiting for the work to go idle keeps the worker from running the
    // function after asked and answer, which it captures by reference, go out of scope.
    setOnlineSymbolLookup({});
    QVERIFY(work.waitUntilIdle(std::chrono::milliseconds(2000)));
  }
};

QTEST_MAIN(SymbolSuggestTest)
#include "symbol_suggest_test.moc"
