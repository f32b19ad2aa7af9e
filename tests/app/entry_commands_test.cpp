/*
 * Drives the running program's commands for entering and editing data: buys and sells, lots, the
 * Transactions window, watchlist symbols, portfolio properties, categories and the getting-started
 * choices. init starts a fresh RunningApp on app/entry.json for each slot, opening on node 101
 * with an AAPL quote of 130, and cleanup destroys it so no slot sees another's edits. A slot arms
 * its whenModal handlers before issuing the command, because the command blocks in the dialog's
 * exec until a handler closes it. Nested handlers are armed inside the outer one, before the
 * action that opens the next window. Results are checked in the store and, through savedFile, in
 * the written file.
 */
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/nav_tree.h"
#include "widgets/name_dlg.h"
#include "app/portfolio_app.h"
#include "app/portfolio_dlg.h"
#include "app/quote_list.h"
#include "app/transaction_dlg.h"
#include "app/transactions_dlg.h"
#include "app/welcome_dlg.h"
#include "app/watch_item_dlg.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "running_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

using namespace pv;
using pv::test::answerBox;
using pv::test::BoxSeen;
using pv::test::whenModal;

namespace {

// Looks up a child widget by object name. The result is null if no child of type T has that name.
template <class T>
T* child(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

// Keys go to whichever widget has the focus, which is why the keyboard slot checks the focus
// before typing.
void typeKeys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace

class EntryCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::RunningApp> m_run;

  CMainFrame& frame() { return m_run->frame(); }
  CQuoteList& list() { return *frame().quoteList(); }
  DataStore& store() { return m_run->store(); }
  // Pending saves are finished first, so the file that is read holds the latest change.
  std::string savedFile() {
    m_run->app->finishSaves();
    return test::readFile(m_run->data / "portfolios.json");
  }

  // The current index is cleared so a command does not act on a row left focused from before.
  void select(std::int64_t node) {
    frame().selectNode(node);
    frame().refreshAll(CMainFrame::ViewRefresh::rows);
    list().setCurrentIndex(QModelIndex());
  }

  // Returns the row of the lot opened by transaction lot, or -1 when no such row is shown. The
  // slots expand the list first.
  int lotRow(std::int64_t lot) {
    for (int i = 0; i < list().model().rowCount(); ++i)
      if (list().model().rowAt(i)->kind == RowKind::lot && list().model().rowAt(i)->lotTxnId == lot) return i;
    return -1;
  }

 private slots:
  void init() {
    m_run = std::make_unique<test::RunningApp>("app/entry.json");
    // This is written before start, so the program opens with node 101 selected.
    m_run->settings.writeText("Layout", "Node", "101");
    QVERIFY(m_run->start());
    // AAPL's last price of 130 is what Sell This Lot later proposes as the price.
    Quote quote;
    quote.last = 130;
    m_run->app->quotes().set("AAPL", quote);
    frame().resize(1200, 760);
    frame().refreshAll(CMainFrame::ViewRefresh::rowsAndTree);
  }

  void cleanup() { m_run.reset(); }

  void aBuyEnteredWithTheKeyboardAlone() {
    select(101);
    frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame()));
    bool driven = false;
    whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
      driven = true;
      // The window manager hands the focus over a moment after the dialog opens.
      QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "symbol"));
      typeKeys("nvda");
      pressKey(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "shares"));
      typeKeys("3");
      pressKey(Qt::Key_Tab);
      typeKeys("120.5");
      pressKey(Qt::Key_Tab);
      typeKeys("1");
      pressKey(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "note"));
      typeKeys("by keys");
      pressKey(Qt::Key_Return);
    });
    // Ctrl+B opens the buy dialog. keyClick returns only after the handler has closed it, so
    // driven tells whether the handler ran.
    QTest::keyClick(&frame(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(driven);
    const Node* brokerage = store().findNode(101);
    const Transaction& added = brokerage->transactions.back();
    // The typed symbol is upper-cased and the date defaults to today. A clear dirty flag shows the
    // entry was saved.
    QCOMPARE(added.symbol, std::string("NVDA"));
    QCOMPARE(added.type, TransactionType::buy);
    QCOMPARE(added.shares, 3.0);
    QCOMPARE(added.price, 120.5);
    QCOMPARE(added.fees, 1.0);
    QCOMPARE(added.note, std::string("by keys"));
    QCOMPARE(added.date, todayDate());
    QVERIFY(!store().dirty());
    QVERIFY(savedFile().find("by keys") != std::string::npos);
    QCOMPARE(list().selectedSymbol(), std::string("NVDA"));
  }

  // Buying in a group asks which portfolio to use. The picker refuses a path it doesn't list and
  // hands the chosen one to the transaction dialog. That dialog's handler is armed inside the
  // picker's handler, before the accept that opens it.
  void aGroupAsksWhichPortfolio() {
    select(100);
    QString pickTitle;
    whenModal<CNameDlg>([&](CNameDlg* picker) {
      pickTitle = picker->windowTitle();
      // A path that is not offered is refused and the picker stays.
      BoxSeen box;
      answerBox(QMessageBox::Ok, &box);
      picker->findChild<QComboBox*>()->setEditText("Nowhere");
      picker->accept();
      QCOMPARE(box.text, QStringLiteral("Pick one of the entries in the list."));
      picker->findChild<QComboBox*>()->setEditText("Family / IRA");
      whenModal<CTransactionDlg>([](CTransactionDlg* dialog) {
        QCOMPARE(child<QComboBox>(dialog, "portfolio")->currentText(), QStringLiteral("Family / IRA"));
        child<QLineEdit>(dialog, "symbol")->setText("MSFT");
        child<QLineEdit>(dialog, "shares")->setText("2");
        child<QLineEdit>(dialog, "price")->setText("310");
        dialog->accept();
      });
      picker->accept();
    });
    frame().onCommand(kCmdBuy);
    QCOMPARE(pickTitle, QStringLiteral("Choose Portfolio"));
    // IRA, node 102, had one transaction before this buy.
    QCOMPARE(store().findNode(102)->transactions.size(), size_t{2});
    QCOMPARE(store().findNode(102)->transactions.back().price, 310.0);
  }

  // Only IRA holds MSFT in the group, so Sell skips the picker and proposes the 10 shares held.
  void aGroupWithOneHolderOfTheSymbolSkipsThePicker() {
    select(100);
    list().expandAll();
    list().selectSymbol("MSFT");
    QString sellShares;
    whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
      QCOMPARE(child<QComboBox>(dialog, "portfolio")->currentText(), QStringLiteral("Family / IRA"));
      sellShares = child<QLineEdit>(dialog, "shares")->text();
      dialog->reject();
    });
    frame().onCommand(kCmdSell);
    QCOMPARE(sellShares, QStringLiteral("10"));
  }

  // Lot 202 holds 6 shares, and the sale is tied to that lot alone, with all 6 picked from it.
  void sellThisLotRelievesThatLot() {
    select(101);
    list().expandAll();
    const int row = lotRow(202);
    QVERIFY(row >= 0);
    list().setCurrentIndex(list().model().index(row, 0));
    whenModal<CTransactionDlg>([](CTransactionDlg* dialog) {
      QCOMPARE(child<QComboBox>(dialog, "type")->currentIndex(), static_cast<int>(TransactionType::sell));
      QCOMPARE(child<QLineEdit>(dialog, "shares")->text(), QStringLiteral("6"));
      QCOMPARE(child<QLineEdit>(dialog, "price")->text(), QStringLiteral("130"));
      dialog->accept();
    });
    frame().onCommand(kCmdSellLot);
    const Transaction& sale = store().findNode(101)->transactions.back();
    QCOMPARE(sale.type, TransactionType::sell);
    QCOMPARE(sale.lots.size(), size_t{1});
    QCOMPARE(sale.lots[0].lot, std::int64_t{202});
    QCOMPARE(sale.lots[0].shares, 6.0);
  }

  // Add in a portfolio is a new purchase of no particular symbol; Buy takes the focused one.
  void addStartsAPurchaseWithAnEmptySymbol() {
    select(101);
    list().selectSymbol("AAPL");
    // "(no dialog)" stays if no transaction dialog opened, and it matches neither expected result.
    const auto openedWith = [this](int command) {
      QString symbol = QStringLiteral("(no dialog)");
      whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
        QCOMPARE(child<QComboBox>(dialog, "type")->currentIndex(), static_cast<int>(TransactionType::buy));
        symbol = child<QLineEdit>(dialog, "symbol")->text();
        dialog->reject();
      });
      frame().onCommand(command);
      return symbol;
    };
    QCOMPARE(openedWith(kCmdAdd), QString());
    QCOMPARE(openedWith(kCmdBuy), QStringLiteral("AAPL"));
  }

  // The context menus grey out what the main menu cannot do for the focused row or node.
  void contextMenusFollowCommandAvailability() {
    select(101);
    list().expandAll();
    // Sends a keyboard context-menu event at the owner's top-left corner. The menu's exec blocks,
    // so whenMenu is armed first; it records each item's enabled state under the item's text,
    // mnemonic and shortcut included.
    const auto menuStates = [](QWidget* owner, const QString& picture = {}) {
      QMap<QString, bool> states;
      test::whenMenu([&](QMenu* menu) {
        for (QAction* item : menu->actions())
          if (!item->isSeparator()) states[item->text()] = item->isEnabled();
        if (!picture.isEmpty()) QVERIFY(test::saveScreenshot(menu, picture));
        menu->close();
      });
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), owner->mapToGlobal(QPoint()));
      QApplication::sendEvent(owner, &event);
      return states;
    };
    list().selectSymbol("AAPL");
    auto states = menuStates(&list(), QStringLiteral("list_menu_on_holding"));
    // contains is checked first because QMap's operator[] inserts false for a missing text.
    // Without that check, the negative checks would pass on an item that isn't there.
    QVERIFY(states.contains("Sell This &Lot..."));
    QVERIFY(!states["Sell This &Lot..."]);
    QVERIFY(!states["&Edit Lot Transaction..."]);
    QVERIFY(states["&Sell..."]);
    QCOMPARE(states["Show / &Hide Lots"], frame().action(kCmdToggleLots)->isEnabled());

    list().setCurrentIndex(list().model().index(lotRow(202), 0));
    states = menuStates(&list());
    QVERIFY(states["Sell This &Lot..."]);
    QVERIFY(states["&Edit Lot Transaction..."]);

    // Node 1 offers neither rename nor delete, but it can take a new portfolio.
    QVERIFY(frame().navTree()->selectNode(1));
    states = menuStates(frame().navTree());
    QVERIFY(states.contains("Re&name\tF2"));
    QVERIFY(!states["Re&name\tF2"]);
    QVERIFY(!states["&Delete...\tDel"]);
    QVERIFY(states["New &Portfolio..."]);
  }

  // On a lot row, Transactions edits the lot's own transaction. Moving it to 2024-01-03 re-sorts
  // the list, so 202 ends up second in transactionBefore order.
  void transactionsOnALotRowEditsItsTransaction() {
    select(101);
    list().expandAll();
    list().setCurrentIndex(list().model().index(lotRow(202), 0));
    whenModal<CTransactionDlg>([](CTransactionDlg* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Transaction"));
      QCOMPARE(child<QLineEdit>(dialog, "shares")->text(), QStringLiteral("6"));
      child<QLineEdit>(dialog, "price")->setText("119.5");
      dialog->findChild<QDateEdit*>(QStringLiteral("date"))->setDate(QDate(2024, 1, 3));
      dialog->accept();
    });
    frame().onCommand(kCmdTransactions);
    const auto& txns = store().findNode(101)->transactions;
    QCOMPARE(store().findTransaction(202).transaction->price, 119.5);
    QVERIFY(std::is_sorted(txns.begin(), txns.end(), transactionBefore));
    QCOMPARE(txns[1].id, std::int64_t{202});
  }

  // The name dialog's accept opens the add-symbol dialog, so that handler is armed inside, before
  // the accept. The new watchlist becomes the selected node.
  void gettingStartedNewWatchlistThenASymbol() {
    whenModal<CNameDlg>([](CNameDlg* dialog) {
      dialog->findChild<QComboBox*>()->setEditText("Later");
      whenModal<CWatchItemDlg>([](CWatchItemDlg* add) {
        child<QLineEdit>(add, "symbol")->setText("msft");
        add->accept();
      });
      dialog->accept();
    });
    select(300);
    emit frame().welcomeChoice(CWelcomeDlg::newWatchlist);
    const Node* later = store().findNode(frame().selectedId());
    QCOMPARE(later->name, std::string("Later"));
    QCOMPARE(later->items.size(), size_t{1});
    QCOMPARE(later->items[0].symbol, std::string("MSFT"));
  }

  void removingALotDeletesItsTransaction() {
    select(101);
    list().expandAll();
    list().setCurrentIndex(list().model().index(lotRow(202), 0));
    BoxSeen box;
    answerBox(QMessageBox::Yes, &box);
    frame().onCommand(kCmdRemove);
    QCOMPARE(box.text, QStringLiteral("Delete the transaction that opened this lot?"));
    QVERIFY(!store().findTransaction(202).transaction);
    // The check looks for the id as it is written in the file, with a space after the colon.
    QVERIFY(savedFile().find("\"id\": 202") == std::string::npos);
  }

  // Brokerage has 5 transactions. The filter keeps the 3 for AAPL, deleting two of them leaves 1,
  // and Ctrl+A then selects that single row. The width set on column 9 is saved on close as the
  // last entry of the Columns setting.
  void theTransactionsWindow() {
    select(101);
    bool driven = false;
    whenModal<CTransactionsDlg>([&](CTransactionsDlg* dialog) {
      driven = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Transactions - Brokerage"));
      QTableWidget* list = dialog->list();
      QCOMPARE(list->rowCount(), 5);
      QCOMPARE(child<QLabel>(dialog, "count")->text(), QStringLiteral("5 transactions"));
      // Newest first.
      QCOMPARE(list->item(0, 0)->text(), QStringLiteral("2024-04-01"));
      QCOMPARE(list->item(0, 2)->text(), QStringLiteral("Sell Short"));
      QCOMPARE(list->item(4, 2)->text(), QStringLiteral("Deposit"));
      test::saveScreenshot(dialog, QStringLiteral("transactions_window"));
      auto* filter = child<QComboBox>(dialog, "symbolFilter");
      QCOMPARE(filter->itemText(0), QStringLiteral("(all symbols)"));
      filter->setCurrentIndex(filter->findText("AAPL"));
      QCOMPARE(list->rowCount(), 3);
      // Select two rows, delete them with the Delete key after confirming.
      list->setFocus();
      list->selectRow(0);
      list->selectionModel()->select(list->model()->index(2, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
      BoxSeen box;
      answerBox(QMessageBox::Yes, &box);
      QTest::keyClick(list, Qt::Key_Delete);
      QCOMPARE(box.text, QStringLiteral("Delete the 2 selected transactions?"));
      QCOMPARE(list->rowCount(), 1);
      QCOMPARE(child<QLabel>(dialog, "count")->text(), QStringLiteral("1 transactions"));
      QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
      list->setColumnWidth(9, 222);
      dialog->reject();
    });
    frame().onCommand(kCmdTransactions);
    QVERIFY(driven);
    // The store loses the two deleted AAPL transactions: 5 - 2 = 3.
    QCOMPARE(store().findNode(101)->transactions.size(), size_t{3});
    QVERIFY(m_run->settings.text("Columns", "Transactions").ends_with(",222"));
  }

  void editingKeepsTheSelectionAndOrder() {
    select(101);
    whenModal<CTransactionsDlg>([&](CTransactionsDlg* dialog) {
      QTableWidget* list = dialog->list();
      // The oldest AAPL buy is row 3 (2024-01-10); move its date after every other one.
      QCOMPARE(list->item(3, 0)->text(), QStringLiteral("2024-01-10"));
      list->selectRow(3);
      whenModal<CTransactionDlg>([](CTransactionDlg* edit) {
        QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Transaction"));
        edit->findChild<QDateEdit*>(QStringLiteral("date"))->setDate(QDate(2024, 5, 1));
        edit->accept();
      });
      // Return on a selected row opens its edit dialog. After the date change the row moves to the
      // top, and the selection and the current row move with it.
      QTest::keyClick(list, Qt::Key_Return);
      QCOMPARE(list->item(0, 0)->text(), QStringLiteral("2024-05-01"));
      QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
      QCOMPARE(list->selectionModel()->selectedRows().front().row(), 0);
      QCOMPARE(list->currentRow(), 0);
      dialog->reject();
    });
    frame().onCommand(kCmdTransactions);
    const auto& txns = store().findNode(101)->transactions;
    // In the store, the edited transaction, 201, is now the last.
    QCOMPARE(txns.back().id, std::int64_t{201});
    QVERIFY(std::is_sorted(txns.begin(), txns.end(), transactionBefore));
  }

  void watchlistSymbols() {
    select(300);
    BoxSeen box;
    whenModal<CWatchItemDlg>([&](CWatchItemDlg* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Symbol"));
      // The first accept repeats nvda, which is already listed, so the box appears and the dialog
      // stays open for the second try.
      answerBox(QMessageBox::Ok, &box);
      child<QLineEdit>(dialog, "symbol")->setText("nvda");
      dialog->accept();
      QCOMPARE(box.text, QStringLiteral("This symbol is already in the watchlist."));
      child<QLineEdit>(dialog, "symbol")->setText("tsla");
      QCOMPARE(child<QLabel>(dialog, "companyName")->text(), QStringLiteral("Tesla, Inc."));
      child<QLineEdit>(dialog, "start")->setText("-3");
      child<QLineEdit>(dialog, "note")->setText("  cars  ");
      dialog->accept();
    });
    frame().onCommand(kCmdAddSymbol);
    // A count of 1 shows the second accept raised no box.
    QCOMPARE(box.count, 1);
    const WatchItem& added = store().findNode(300)->items.back();
    QCOMPARE(added.symbol, std::string("TSLA"));
    // A typed -3 is stored as 3, the note is trimmed, and the start date is today.
    QCOMPARE(added.start, 3.0);
    QCOMPARE(added.startDate, todayDate());
    QCOMPARE(added.note, std::string("cars"));

    // Remove asks, then takes the symbol out of the watchlist.
    list().selectSymbol("TSLA");
    // The same box is reused, and its text is overwritten by the removal question.
    answerBox(QMessageBox::Yes, &box);
    frame().onCommand(kCmdRemoveSymbol);
    QCOMPARE(box.text, QStringLiteral("Remove TSLA from \"Ideas\"?"));
    QCOMPARE(store().findNode(300)->items.size(), size_t{1});
  }

  // Add Symbol on a portfolio only explains that a watchlist must be selected first.
  void addSymbolNeedsAWatchlist() {
    select(101);
    BoxSeen box;
    answerBox(QMessageBox::Ok, &box);
    frame().onCommand(kCmdAddSymbol);
    QCOMPARE(box.text, QStringLiteral("Select a watchlist in the left panel first."));
  }

  void portfolioProperties() {
    select(101);
    whenModal<CPortfolioDlg>([](CPortfolioDlg* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Portfolio Properties"));
      BoxSeen box;
      answerBox(QMessageBox::Ok, &box);
      // A blank name is refused with a box and the dialog stays open. The name and currency are
      // then trimmed, and the currency is upper-cased.
      child<QLineEdit>(dialog, "name")->setText("   ");
      dialog->accept();
      QCOMPARE(box.text, QStringLiteral("Enter a name."));
      child<QLineEdit>(dialog, "name")->setText(" Taxable ");
      child<QLineEdit>(dialog, "currency")->setText(" eur ");
      child<QComboBox>(dialog, "costMethod")->setCurrentIndex(1);
      child<QComboBox>(dialog, "lotMethod")->setCurrentIndex(2);
      child<QCheckBox>(dialog, "trackCash")->setChecked(false);
      dialog->accept();
    });
    frame().onCommand(kCmdProperties);
    const Node* node = store().findNode(101);
    QCOMPARE(node->name, std::string("Taxable"));
    QCOMPARE(node->currency, std::string("EUR"));
    // Index 1 of the cost list is average, and index 2 of the lot list is hifo.
    QCOMPARE(node->costMethod, CostMethod::average);
    QCOMPARE(node->lotMethod, LotMethod::hifo);
    QVERIFY(!node->trackCash);
    QVERIFY(savedFile().find("Taxable") != std::string::npos);
  }

  void otherTypesOpenTheirLayout() {
    select(101);
    list().selectSymbol("AAPL");
    QString type;
    whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
      type = child<QComboBox>(dialog, "type")->currentText();
      dialog->reject();
    });
    // Each transaction type has its own command at kCmdNewTransactionBase plus the type's number.
    frame().onCommand(kCmdNewTransactionBase + static_cast<int>(TransactionType::split));
    QCOMPARE(type, QStringLiteral("Split"));
    // A sell of a symbol held only short turns into a buy to cover of the short shares.
    select(101);
    list().selectSymbol("TSLA");
    QString shares;
    whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
      type = child<QComboBox>(dialog, "type")->currentText();
      shares = child<QLineEdit>(dialog, "shares")->text();
      dialog->reject();
    });
    frame().onCommand(kCmdSell);
    QCOMPARE(type, QStringLiteral("Buy to Cover"));
    QCOMPARE(shares, QStringLiteral("5"));
  }

  // As with the new watchlist, the buy dialog's handler is armed inside the name dialog's handler,
  // before its accept. The buy dialog opens on the new portfolio's path.
  void gettingStartedNewPortfolioThenABuy() {
    whenModal<CNameDlg>([](CNameDlg* dialog) {
      dialog->findChild<QComboBox*>()->setEditText("Kids");
      whenModal<CTransactionDlg>([](CTransactionDlg* entry) {
        QCOMPARE(child<QComboBox>(entry, "portfolio")->currentText(), QStringLiteral("Family / Kids"));
        child<QLineEdit>(entry, "symbol")->setText("AAPL");
        child<QLineEdit>(entry, "shares")->setText("1");
        entry->accept();
      });
      dialog->accept();
    });
    select(101);
    emit frame().welcomeChoice(CWelcomeDlg::newPortfolio);
    const Node* kids = store().findNode(frame().selectedId());
    QVERIFY(kids);
    QCOMPARE(kids->name, std::string("Kids"));
    QCOMPARE(kids->transactions.size(), size_t{1});
  }

  void aSaveFailureIsReportedAndTheEntryKept() {
    // Every write fails with ioError from here on.
    store().setFileWriter([](const std::filesystem::path&, std::string_view) { return Status::failure(StatusKind::ioError, "disk full"); });
    select(101);
    list().selectSymbol("AAPL");
    BoxSeen box;
    whenModal<CTransactionDlg>([&](CTransactionDlg* dialog) {
      child<QLineEdit>(dialog, "shares")->setText("1");
      answerBox(QMessageBox::Ok, &box);
      dialog->accept();
    });
    frame().onCommand(kCmdBuy);
    // The save fails on the writer's thread; the message comes back to the window's.
    QTRY_VERIFY(box.text.startsWith("Your changes could not be saved:"));
    QVERIFY(store().dirty());
    // The failed save leaves the store dirty with the new buy still in it: 5 transactions plus 1.
    QCOMPARE(store().findNode(101)->transactions.size(), size_t{6});
  }

  void editSymbolChangesTheWatchStart() {
    select(300);
    list().selectSymbol("NVDA");
    whenModal<CWatchItemDlg>([](CWatchItemDlg* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Symbol"));
      // The symbol can't be changed and the focus starts in the start field. A new start resets
      // startDate to today, and the note is left untouched.
      QVERIFY(!child<QLineEdit>(dialog, "symbol")->isEnabled());
      QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "start"));
      child<QLineEdit>(dialog, "start")->setText("101.5");
      dialog->accept();
    });
    frame().onCommand(kCmdEditSymbol);
    const WatchItem& item = store().findNode(300)->items.front();
    QCOMPARE(item.start, 101.5);
    QCOMPARE(item.startDate, todayDate());
    QCOMPARE(item.note, std::string("chips"));
  }

  void setCategoryInTheSubtree() {
    select(100);
    list().selectSymbol("AAPL");
    whenModal<CNameDlg>([](CNameDlg* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Category - AAPL"));
      dialog->findChild<QComboBox*>()->setEditText("Big Tech");
      dialog->accept();
    });
    // Setting a category on group 100 writes it into each portfolio below it that holds the
    // symbol, so 101 gets it and 102 doesn't.
    frame().onCommand(kCmdSetCategory);
    QCOMPARE(store().findNode(101)->categories.at("AAPL"), std::string("Big Tech"));
    QVERIFY(!store().findNode(102)->categories.count("AAPL"));  // IRA never held it
    // An empty category removes the entry.
    list().selectSymbol("AAPL");
    whenModal<CNameDlg>([](CNameDlg* dialog) {
      // An empty text removes the entry instead of storing an empty category.
      dialog->findChild<QComboBox*>()->setEditText("");
      dialog->accept();
    });
    frame().onCommand(kCmdSetCategory);
    QVERIFY(!store().findNode(101)->categories.count("AAPL"));
  }
};

QTEST_MAIN(EntryCommandsTest)
#include "entry_commands_test.moc"
