/*
 * Tests the CSV import dialog from loading a file through review to commit, finding its widgets by
 * object name and checking the results in a fresh DataStore. Before each test, init creates a new
 * temp folder and a store that saves into it; cleanup destroys them. Each test opens a dialog with
 * open(), changes controls, and then calls accept(). A modal catcher is armed before that call to
 * record the report, warning or question the dialog shows. The imported portfolio is then read
 * back from the store through the dialog's preselected() id.
 */
#include "widgets/theme.h"
#include "dialog_driver.h"
#include "import/import_file.h"
#include "import/ui/import_dlg.h"
#include "import/ui/import_rows_model.h"
#include "model/datastore.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace pv;

namespace {

// Comparing dates as text means a failing QCOMPARE prints both dates in readable form rather than
// as day numbers.
std::string dateText(DayNumber day) { return formatDate(day); }

}  // namespace

class ImportDlgTest : public QObject {
  Q_OBJECT

 private:
  // Owns the directory the store saves portfolios.json into; both members are rebuilt for every
  // test.
  std::unique_ptr<test::TempFolder> m_folder;
  std::unique_ptr<DataStore> m_store;

  // Returns nullptr when load() fails, so callers QVERIFY the pointer. With preselected 0 the
  // target combo starts on index 0 and the new-name field is filled from the file stem; a
  // portfolio id selects that portfolio instead.
  std::unique_ptr<CImportDlg> open(const char* file, std::int64_t preselected = 0) {
    auto dialog = std::make_unique<CImportDlg>(*m_store, ImportKind::csv, test::testDataPath(file), preselected);
    if (!dialog->load()) return nullptr;
    dialog->show();
    return dialog;
  }

  // Presses Import and returns the report the dialog shows.
  QString commit(CImportDlg& dialog) {
    // The catcher must be armed before accept(), because the report box is modal and the call
    // would otherwise wait on it.
    test::BoxSeen report;
    test::closeModal(&report);
    dialog.accept();
    return report.text;
  }

  // qFatal stops the whole run when no child has that object name, so a renamed widget fails at
  // once instead of through a null pointer.
  template <class W>
  W* control(CImportDlg& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(QString::fromUtf8(name));
    if (!widget) qFatal("no control %s", name);
    return widget;
  }

 private slots:
  void init() {
    m_folder = std::make_unique<test::TempFolder>();
    m_store = std::make_unique<DataStore>();
    // Saving goes into the temp folder; the first test checks that the file exists after commit.
    m_store->setFilePath(m_folder->path() / "portfolios.json");
  }

  void cleanup() {
    // The store is released before its folder, so it is gone before the directory is deleted.
    m_store.reset();
    m_folder.reset();
  }

  void reviewCorrectAndCommitIntoANewPortfolio() {
    auto dialog = open("import/review_generic.csv");
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Import from CSV"));
    QCOMPARE(dialog->importLayout().name, std::string("Generic"));
    QCOMPARE(dialog->rowsModel().rowCount(), 4);
    // Row 1 has no symbol yet, so it starts unchecked and cannot be imported as it is.
    QVERIFY(!dialog->importResult().rows[1].checked);  // no symbol yet

    // A layout the file doesn't have falls back with a notice.
    test::BoxSeen notice;
    test::closeModal(&notice);
    // Index 0 is the Fidelity account-history layout, whose columns this file lacks, so the dialog
    // reports this and keeps Generic.
    control<QComboBox>(*dialog, "layout")->setCurrentIndex(0);
    QCOMPARE(notice.text, QStringLiteral("This file doesn't have the Fidelity account history columns. Using Generic."));

    // Day-first dates re-read every row.
    control<QComboBox>(*dialog, "dates")->setCurrentIndex(1);
    // Index 1 reads dates day-first, so the first row's date becomes 1 February 2024.
    QCOMPARE(dateText(dialog->importResult().rows[0].transaction.date), formatDate(makeDate(2024, 2, 1)));

    // The unknown "Levy" column holds the fees.
    auto* columns = control<QTreeWidget>(*dialog, "columns");
    // Column 6 is the unrecognised "Levy" header, and column 3 of its tree item shows the role it
    // is assigned, which starts as ignored.
    QCOMPARE(columns->topLevelItemCount(), 8);
    QCOMPARE(columns->topLevelItem(6)->text(1), QStringLiteral("Levy"));
    QCOMPARE(columns->topLevelItem(6)->text(3), QStringLiteral("(ignore)"));
    columns->setCurrentItem(columns->topLevelItem(6));
    auto* role = control<QComboBox>(*dialog, "role");
    QVERIFY(role->isEnabled());
    // The role combo's item order matches the ColumnRole values, which is why the enum can be cast
    // directly to an index.
    role->setCurrentIndex(static_cast<int>(ColumnRole::fees));
    QCOMPARE(columns->topLevelItem(6)->text(3), QStringLiteral("Fees / commission"));
    QCOMPARE(dialog->importResult().rows[0].transaction.fees, 1.5);
    // Reassigning a column keeps the day-first order chosen earlier.
    QCOMPARE(dialog->importLayout().dateOrder, DateOrder::dayMonthYear);
    // The status line still counts the two symbol-less rows at this point.
    QVERIFY(control<QLabel>(*dialog, "status")->text().contains(" 2 without a symbol"));

    // One symbol for the security name fills both of its rows.
    auto* rows = control<QTableView>(*dialog, "rows");
    // The symbol prompt acts on the current row; typeIntoModal queues the text for it, and the
    // lower-case entry is stored upper-cased.
    rows->setCurrentIndex(dialog->rowsModel().index(1, 0));
    test::typeIntoModal(QStringLiteral("wdgt"));
    control<QPushButton>(*dialog, "setSymbol")->click();
    QCOMPARE(dialog->importResult().rows[1].transaction.symbol, std::string("WDGT"));
    QCOMPARE(dialog->importResult().rows[2].transaction.symbol, std::string("WDGT"));
    // Row 2 shares row 1's security name, so it receives the symbol and becomes checkable and
    // checked.
    QVERIFY(dialog->importResult().rows[2].checked);
    QCOMPARE(dialog->rowsModel().index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The symbol survives a later conversion.
    control<QCheckBox>(*dialog, "skipMoneyMarket")->setChecked(false);
    QCOMPARE(dialog->importResult().rows[1].transaction.symbol, std::string("WDGT"));

    QVERIFY(test::saveScreenshot(dialog.get(), QStringLiteral("import_dlg_light")));
    applyApplicationTheme(true);
    QVERIFY(test::saveScreenshot(dialog.get(), QStringLiteral("import_dlg_dark")));
    // The light theme is restored so later tests do not start in dark mode.
    applyApplicationTheme(false);

    QCOMPARE(control<QComboBox>(*dialog, "target")->currentIndex(), 0);
    QCOMPARE(control<QLineEdit>(*dialog, "newName")->text(), QStringLiteral("review_generic"));
    const QString report = commit(*dialog);
    // The four rows include both rows that were given the symbol, so every file row is imported.
    QCOMPARE(dialog->importResult().rows.size(), size_t{4});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY2(report.startsWith("Imported 4 transactions into \"review_generic\".\n\nCheck these (the file may not go "
                               "back far enough):\n- "),
             qPrintable(report));

    // After the commit, preselected() holds the id of the portfolio that was created.
    const Node* portfolio = m_store->findNode(dialog->preselected());
    QVERIFY(portfolio);
    QCOMPARE(portfolio->name, std::string("review_generic"));
    QVERIFY(!portfolio->trackCash);
    const auto& t = portfolio->transactions;
    QCOMPARE(t.size(), size_t{4});
    // Transactions are stored in date order, so with day-first dates the 2 January row comes
    // first.
    QCOMPARE(t[0].symbol, std::string("WDGT"));  // 2 January
    QCOMPARE(t[0].price, 22.0);
    QCOMPARE(t[1].symbol, std::string("AAPL"));  // 1 February
    QCOMPARE(t[1].fees, 1.5);
    QCOMPARE(t[1].note, std::string("Buy"));
    QCOMPARE(t[2].symbol, std::string("WDGT"));
    QCOMPARE(t[3].type, TransactionType::sell);
    QCOMPARE(t[3].date, makeDate(2024, 10, 1));
    // Setting the symbol also records the security name from the file as the company name for
    // WDGT.
    QCOMPARE(m_store->companyName("WDGT"), std::string("Widget Holdings"));
    // The commit saved the store, so nothing is left unsaved.
    QVERIFY(!m_store->dirty());  // saved
    QVERIFY(std::filesystem::exists(m_folder->path() / "portfolios.json"));
  }

  void secondImportSkipsTheRowsAlreadyThere() {
    // Two passes over the same file into one existing portfolio: the first imports the two rows
    // that have symbols, and the second finds both already present and skips them.
    Node* portfolio = m_store->addNode(m_store->portfolios(), NodeKind::portfolio, "Brokerage");
    for (int pass = 0; pass < 2; ++pass) {
      auto dialog = open("import/review_generic.csv", portfolio->id);
      QVERIFY(dialog);
      QCOMPARE(control<QComboBox>(*dialog, "target")->currentText(), QStringLiteral("Brokerage"));
      // A preselected portfolio disables the new-name field.
      QVERIFY(!control<QLineEdit>(*dialog, "newName")->isEnabled());
      const QString report = commit(*dialog);
      if (pass == 0) {
        QVERIFY2(report.startsWith("Imported 2 transactions into \"Brokerage\".\n2 rows were not imported"),
                 qPrintable(report));
      } else {
        QVERIFY2(report.startsWith("Imported 0 transactions into \"Brokerage\".\n2 rows were already in the portfolio "
                                   "and were skipped.\n2 rows were not imported"),
                 qPrintable(report));
      }
    }
    // The duplicate check leaves only the first pass's two transactions.
    QCOMPARE(portfolio->transactions.size(), size_t{2});
  }

  void nothingCheckedKeepsTheDialogOpen() {
    auto dialog = open("import/review_generic.csv");
    QVERIFY(dialog);
    control<QPushButton>(*dialog, "checkNone")->click();
    QCOMPARE(dialog->importResult().checkedCount(), 0);
    test::BoxSeen warning;
    test::closeModal(&warning);
    // With no rows checked, accept() only warns and the dialog stays open.
    dialog->accept();
    QCOMPARE(warning.text, QStringLiteral("No rows are checked."));
    QVERIFY(dialog->isVisible());
    // Check All leaves the rows without a symbol unchecked, and so does clicking one.
    control<QPushButton>(*dialog, "checkAll")->click();
    // Check All checks only the two rows that have a symbol, and setData refuses to check a
    // symbol-less row, returning false.
    QCOMPARE(dialog->importResult().checkedCount(), 2);
    QVERIFY(!dialog->rowsModel().setData(dialog->rowsModel().index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!dialog->importResult().rows[1].checked);
  }

  void sharesAddedBecomeASplitRatio() {
    auto dialog = open("import/review_split.csv");
    QVERIFY(dialog);
    // Row 1's fifth column shows the shares the split added; commit turns this into a split
    // transaction with ratio 2.0 and a note naming the added shares.
    QCOMPARE(dialog->rowsModel().index(1, 4).data().toString(), QStringLiteral("+100"));
    const QString report = commit(*dialog);
    QCOMPARE(report, QStringLiteral("Imported 2 transactions into \"review_split\"."));
    const Node* portfolio = m_store->findNode(dialog->preselected());
    QVERIFY(portfolio);
    QCOMPARE(portfolio->transactions.size(), size_t{2});
    const Transaction& split = portfolio->transactions[1];
    QCOMPARE(split.type, TransactionType::split);
    QCOMPARE(split.ratio, 2.0);
    QCOMPARE(split.note, std::string("Split: 100 shares added"));
  }

  void accountFilterLimitsTheRowsAndNamesTheNewPortfolio() {
    auto dialog = open("import/review_accounts.csv");
    QVERIFY(dialog);
    auto* account = control<QComboBox>(*dialog, "account");
    QVERIFY(account->isEnabled());
    // The account combo has three entries; choosing index 2 keeps only that account's two rows and
    // renames the new portfolio after it.
    QCOMPARE(account->count(), 3);
    QCOMPARE(control<QLineEdit>(*dialog, "newName")->text(), QStringLiteral("review_accounts"));
    account->setCurrentIndex(2);
    QCOMPARE(control<QLineEdit>(*dialog, "newName")->text(), QStringLiteral("B-2"));
    QCOMPARE(dialog->rowsModel().rowCount(), 2);
    QCOMPARE(commit(*dialog), QStringLiteral("Imported 2 transactions into \"B-2\"."));
    const Node* portfolio = m_store->findNode(dialog->preselected());
    QVERIFY(portfolio);
    QCOMPARE(portfolio->transactions.size(), size_t{2});
    // Money moving into the account turns on cash tracking for the new portfolio.
    QVERIFY(portfolio->trackCash);  // the file moves money in
  }

  void snapshotIntoAHeldPortfolioAsksAndANewOneNeedsAName() {
    Node* portfolio = m_store->addNode(m_store->portfolios(), NodeKind::portfolio, "Brokerage");
    Transaction held;
    held.date = makeDate(2024, 1, 2);
    held.symbol = "AAA";
    held.shares = 1;
    m_store->addTransaction(*portfolio, held);
    auto dialog = open("import/fidelity_positions.csv", portfolio->id);
    QVERIFY(dialog);
    // A positions file is flagged as a holdings snapshot, and importing it into a portfolio that
    // already holds shares asks first.
    QVERIFY(dialog->importResult().holdsPositions);
    test::BoxSeen question;
    test::closeModal(&question);  // answers No
    dialog->accept();
    QVERIFY(question.text.startsWith("The file is a holdings snapshot: its positions are added as opening positions"));
    QVERIFY(dialog->isVisible());
    // Answering No keeps the dialog open and adds nothing.
    QCOMPARE(portfolio->transactions.size(), size_t{1});

    // Switching to a new portfolio with an empty name is refused, and no second portfolio appears
    // under the root.
    control<QComboBox>(*dialog, "target")->setCurrentIndex(0);
    auto* name = control<QLineEdit>(*dialog, "newName");
    QVERIFY(name->isEnabled());
    name->clear();
    test::BoxSeen warning;
    test::closeModal(&warning);
    dialog->accept();
    QCOMPARE(warning.text, QStringLiteral("Enter a name for the new portfolio."));
    QCOMPARE(m_store->portfolios().children.size(), size_t{1});
  }

  void unreadableFileEndsAsCancelled() {
    const std::filesystem::path path = m_folder->path() / "binary.csv";
    // The length argument keeps the embedded NUL byte, which the constructor taking only a C
    // string would cut off.
    test::writeFile(path, std::string("a,b\0c", 5));
    // Built without load(); exec() reports the read failure and ends the dialog as Rejected.
    CImportDlg dialog(*m_store, ImportKind::csv, path, 0);
    test::BoxSeen message;
    test::closeModal(&message);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(message.text, QStringLiteral("This file could not be read as a CSV file."));
  }
};

QTEST_MAIN(ImportDlgTest)
#include "import_dlg_test.moc"
