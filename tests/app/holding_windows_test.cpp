// The windows over one holding: the sale preview in the Sell dialog, the basis explanation and
// the reconciliation with a broker's positions file.
#include "accounting/ui/explain_dlg.h"
#include "accounting/ui/reconcile_dlg.h"
#include "accounting/ui/sale_preview_table.h"
#include "app/command_ids.h"
#include "app/transaction_dlg.h"
#include "app/transactions_dlg.h"
#include "dialog_driver.h"
#include "import/broker_positions.h"
#include "model/datastore.h"
#include "model/day_number.h"
#include "reports/report.h"
#include "running_app.h"
#include "support/temp_folder.h"
#include "widgets/theme.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace pv;

namespace {

// Builds a transaction from the fields a test needs. The date text goes through parseDate, and
// every other field, fees included, keeps its default.
Transaction trade(const char* date, TransactionType type, const char* symbol, double shares, double price) {
  Transaction t;
  t.date = parseDate(date);
  t.type = type;
  t.symbol = symbol;
  t.shares = shares;
  t.price = price;
  return t;
}

// Returns the first top-level row whose first column starts with `text`, or null when none does.
// The preview rows are labelled by method, so a prefix such as FIFO finds its row.
QTreeWidgetItem* rowStartingWith(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0).startsWith(text)) return tree->topLevelItem(i);
  return nullptr;
}

// The text of a cell of the reconciliation table; its row is the first whose symbol starts with `text`.
QString reconciled(const QTableView* table, const QString& text, int column) {
  const QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, 0).data().toString().startsWith(text)) return model->index(r, column).data().toString();
  return {};
}

// Finds the first row whose cell in `column` equals `text` exactly and returns that row's
// first-column index, so data() on the result gives the symbol. An invalid index means no row
// matched.
QModelIndex reconciledRow(const QTableView* table, int column, const QString& text) {
  const QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, column).data().toString() == text) return model->index(r, 0);
  return {};
}

}  // namespace

class HoldingWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt by init() before each test function, so no test sees another's transactions.
  DataStore m_store;
  // Points at the portfolio that init() creates inside m_store.
  Node* m_portfolio = nullptr;

 private slots:
  // Lot 1 long-term by June 2024 at 100, lot 2 at 150, lot 3 at 80; FIFO portfolio.
  void init() {
    m_store.reset();
    m_store.addDefaults();
    m_portfolio = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Broker");
    m_store.addTransaction(*m_portfolio, trade("2022-01-10", TransactionType::buy, "XYZ", 10, 100));
    m_store.addTransaction(*m_portfolio, trade("2023-12-01", TransactionType::buy, "XYZ", 10, 150));
    m_store.addTransaction(*m_portfolio, trade("2024-03-01", TransactionType::buy, "XYZ", 10, 80));
    m_store.addTransaction(*m_portfolio, trade("2024-03-01", TransactionType::buy, "MSFT", 20, 300));
  }

  // Typing the sale fills the preview; choosing HIFO checks its lots and OK saves exactly them.
  void salePreviewFollowsTheFieldsAndSavesAChosenMethod() {
    // Runs once per theme for the screenshots. The click and the save happen only on the light
    // pass, because of the continue below.
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      CTransactionDlg dialog(m_store, trade("2024-06-01", TransactionType::sell, "XYZ", 0, 0), m_portfolio->id, true);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      auto* preview = dialog.findChild<QTreeWidget*>(QStringLiteral("salePreview"));
      QVERIFY(preview && preview->isVisible());
      QCOMPARE(preview->topLevelItem(0)->text(4), QString());  // nothing typed yet
      // Selling 15 at 120 less 15 in fees gives 1,785 of proceeds. Column 4 of each row is that
      // amount minus the cost of the 15 shares the method takes.
      dialog.findChild<QLineEdit*>(QStringLiteral("shares"))->setText(QStringLiteral("15"));
      dialog.findChild<QLineEdit*>(QStringLiteral("price"))->setText(QStringLiteral("120"));
      dialog.findChild<QLineEdit*>(QStringLiteral("fees"))->setText(QStringLiteral("15"));
      QCOMPARE(rowStartingWith(preview, QStringLiteral("FIFO"))->text(0), QStringLiteral("FIFO (this portfolio)"));
      // FIFO takes all 10 at 100 and 5 at 150, a cost of 1,750, leaving 35.
      QCOMPARE(rowStartingWith(preview, QStringLiteral("FIFO"))->text(4), QStringLiteral("35.00"));
      // LOFO takes 10 at 80 and 5 at 100, a cost of 1,300, leaving 485.
      QCOMPARE(rowStartingWith(preview, QStringLiteral("LOFO"))->text(4), QStringLiteral("485.00"));
      // The average cost is 3,300 / 30 = 110, so 15 shares cost 1,650, leaving 135.
      QCOMPARE(rowStartingWith(preview, QStringLiteral("Average"))->text(4), QStringLiteral("135.00"));
      QTreeWidgetItem* hifo = rowStartingWith(preview, QStringLiteral("HIFO"));
      // HIFO takes 10 at 150 and 5 at 100, a cost of 2,000, which is a loss of 215.
      QCOMPARE(hifo->text(4), QStringLiteral("-215.00"));
      test::saveScreenshot(&dialog, QStringLiteral("sell_preview_%1").arg(dark ? "dark" : "light"));
      if (dark) continue;

      // Clicking the HIFO row checks the lots that HIFO would sell.
      emit preview->itemClicked(hifo, 0);
      QVERIFY(rowStartingWith(preview, QStringLiteral("Checked lots")));  // the checks now preview as well
      QCOMPARE(rowStartingWith(preview, QStringLiteral("Checked lots"))->text(4), QStringLiteral("-215.00"));
      dialog.accept();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      // OK stores the checked lots on the saved transaction as explicit picks.
      const std::vector<LotPick>& picks = dialog.resultTransaction().lots;
      QCOMPARE(picks.size(), size_t(2));
      QCOMPARE(picks[0].shares, 10.0);  // all of the dearest lot first, then 5 of the next dearest
      QCOMPARE(picks[1].shares, 5.0);
    }
    // Restores the light theme so that later tests start from it.
    applyApplicationTheme(false);
  }

  void explainListsEveryStepAndTheOpenLots() {
    Transaction sale = trade("2024-06-01", TransactionType::sell, "XYZ", 15, 120);
    // Stored without fees, so the steps and the open lots reflect 15 sold out of 30.
    m_store.addTransaction(*m_portfolio, sale);
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      CExplainDlg dialog(*m_portfolio, "XYZ", nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      auto* steps = dialog.findChild<QTreeWidget*>(QStringLiteral("steps"));
      // The steps are the three XYZ buys and the sale. The MSFT buy is another symbol and has no
      // step.
      QCOMPARE(steps->topLevelItemCount(), 4);
      // After the sale the running share count is 30 - 15 = 15.
      QCOMPARE(steps->topLevelItem(3)->text(5), QStringLiteral("15"));
      // FIFO leaves 5 at 150 and 10 at 80, which cost 750 + 800 = 1,550.
      QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("holding"))->text().startsWith(QStringLiteral("Now: 15 shares, lot cost 1,550.00")));
      test::saveScreenshot(&dialog, QStringLiteral("explain_%1").arg(dark ? "dark" : "light"));
      // The open lots are on the second tab.
      dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
      // Two lots remain open: the rest of the 150 lot and the 80 lot.
      QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("lots"))->topLevelItemCount(), 2);
      test::saveScreenshot(&dialog, QStringLiteral("explain_lots_%1").arg(dark ? "dark" : "light"));
    }
    applyApplicationTheme(false);
  }

  void reconcileShowsEachStatusCopiesAndOpensTransactions() {
    BrokerPositions broker;
    // The broker file is read once and used by both theme passes.
    QVERIFY(readBrokerPositions(test::testDataPath("import/reconcile_positions.csv"), broker).ok());
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      CReconcileDlg dialog(*m_portfolio, broker, QStringLiteral("/somewhere/reconcile_positions.csv"), nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      auto* table = dialog.findChild<QTableView*>(QStringLiteral("reconciliation"));
      QCOMPARE(reconciled(table, QStringLiteral("MSFT"), 6), QStringLiteral("Cost differs"));
      QCOMPARE(reconciled(table, QStringLiteral("XYZ"), 6), QStringLiteral("Only in portfolio"));
      QCOMPARE(reconciled(table, QStringLiteral("NVDA"), 6), QStringLiteral("Only at broker"));
      QCOMPARE(reconciled(table, QStringLiteral("Total"), 6), QStringLiteral("0 of 5 match"));
      test::saveScreenshot(&dialog, QStringLiteral("reconcile_%1").arg(dark ? "dark" : "light"));
      if (dark) continue;
      QSignalSpy asked(&dialog, &CReconcileDlg::transactionsRequested);
      emit table->doubleClicked(reconciledRow(table, 0, QStringLiteral("MSFT")));
      // Only the MSFT double-click counts. The Total row emits nothing, so the spy sees one
      // signal, whose first argument is the symbol.
      emit table->doubleClicked(reconciledRow(table, 0, QStringLiteral("Total")));
      QCOMPARE(asked.count(), 1);
      QCOMPARE(asked.front().front().toString(), QStringLiteral("MSFT"));
      // Buttons are found by their text, with the mnemonic ampersand included.
      for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Copy")) button->click();
      QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Symbol\tOur Shares\tBroker Shares")));

      test::TempFolder folder;
      QString proposed;
      // Registered before the click because the save dialog is modal. The handler records the
      // proposed name and answers with a name that has no extension.
      test::whenModal<QFileDialog>([&](QFileDialog* save) {
        proposed = QFileInfo(save->selectedFiles().value(0)).fileName();
        test::acceptFile(save, QString::fromStdString((folder / "mine").string()));
      });
      for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Export...")) button->click();
      // The proposed name is built from the portfolio name, which gives Reconcile - Broker.csv
      // here.
      QCOMPARE(proposed, QStringLiteral("Reconcile - ") + QString::fromStdString(m_portfolio->name) + QStringLiteral(".csv"));
      // The dialog appended .csv to the chosen name, and the file holds exactly the CSV form of
      // the dialog's report.
      QCOMPARE(test::readFile(folder / "mine.csv"), reportCsv(dialog.report()));
    }
    applyApplicationTheme(false);
  }

  // From the menu: the file, then the portfolio (the selected one offered first), then the window,
  // whose double-click opens the symbol's transactions.
  void reconcileCommandAsksForTheFileAndThePortfolio() {
    test::RunningApp run;
    QVERIFY(run.start());
    // Node 102 is selected so that the portfolio chooser offers it first.
    run.frame().selectNode(102);
    const QString file = QString::fromStdString(test::testDataPath("import/reconcile_positions.csv").string());
    QString offered, shownSymbol;
    int rows = 0;
    // The handlers run in order, one for each modal window that opens while the command runs.
    test::ModalSequence modals;
    modals.then([file](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      test::acceptFile(dialog, file);
    });
    modals.then([&offered](QWidget* modal) {
      auto* pick = modal->findChild<QComboBox*>();
      QVERIFY(pick);
      offered = pick->currentText();
      // Accepts the portfolio as it was offered.
      static_cast<QDialog*>(modal)->accept();
    });
    QString held;
    modals.then([&rows, &held](QWidget* modal) {
      auto* dialog = qobject_cast<CReconcileDlg*>(modal);
      QVERIFY(dialog);
      auto* table = dialog->findChild<QTableView*>(QStringLiteral("reconciliation"));
      rows = table->model()->rowCount();
      const QModelIndex ours = reconciledRow(table, 6, QStringLiteral("Only in portfolio"));
      QVERIFY(ours.isValid());
      // `ours` is a first-column index, so this is the symbol of the holding that exists only in
      // the portfolio.
      held = ours.data().toString();
      // The double-click asks for that symbol's transactions, which opens the fourth modal window.
      emit table->doubleClicked(ours);
    });
    modals.then([&shownSymbol](QWidget* modal) {
      auto* transactions = qobject_cast<CTransactionsDlg*>(modal);
      QVERIFY(transactions);
      shownSymbol = transactions->findChild<QComboBox*>(QStringLiteral("symbolFilter"))->currentText();
      transactions->reject();
      // Once the transactions window is gone, the reconcile window is the active modal again.
      // Closing it on the next event-loop pass lets the command return.
      QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    });
    // Started before onCommand, which does not return until its windows close.
    modals.start();
    run.frame().onCommand(kCmdReconcile);
    QVERIFY(modals.done());
    QCOMPARE(offered, QStringLiteral("Retirement / Roth IRA"));
    // More than one row, so the table lists holdings as well as a total.
    QVERIFY(rows > 1);
    QCOMPARE(shownSymbol, held);
  }
};

QTEST_MAIN(HoldingWindowsTest)
#include "holding_windows_test.moc"
