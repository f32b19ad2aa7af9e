/*
 * Drives the report dialog over a small in-memory data set and checks what it shows and writes.
 * init rebuilds a store holding one group of two portfolios, plus a quote table and a memory
 * settings store, before each test, so geometry and column widths saved by one test cannot reach
 * another. Each test builds CReportDlg on those three objects and a node id. It then reads the
 * table through its model roles, finds controls by object name or button text, and compares CSV,
 * clipboard and printed text with the report the dialog itself built.
 */
#include "reports/ui/report_dlg.h"
#include "accounting/transaction_builder.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "model/settings_store.h"
#include "pdf_capture.h"
#include "reports/report_builders.h"
#include "reports/ui/printable_table.h"
#include "support/temp_folder.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace pv;
using test::txn;
using T = TransactionType;

// Qt Test runs every private slot as a test and calls init before each one; the three members
// below are handed to every dialog by reference, so they must outlive it.
class ReportDlgTest : public QObject {
  Q_OBJECT

  DataStore m_store;
  // Last prices keyed by symbol; a symbol with no entry shows as "no quote" among the open
  // positions.
  QuoteTable m_quotes;
  // Holds window geometry and column widths in memory, which is how a second dialog in the same
  // test sees what the first one saved.
  MemorySettingsStore m_settings;
  // The "Family" group, whose id most tests pass so that the report covers both portfolios
  // together.
  Node* m_group = nullptr;

  // Puts one last price in the table; fromCache marks the price as not fresh, which the gain/loss
  // report shows in italics.
  void quote(const std::string& symbol, double last, bool fromCache = false) {
    Quote q;
    q.last = last;
    q.fromCache = fromCache;
    m_quotes.set(symbol, q);
  }

  // The row whose first cell is `first` (from row `from` on), or -1.
  static int rowOf(const QTableView* list, const QString& first, int from = 0) {
    // Linear scan of column 0; starting at from lets a caller skip the closed-lots section and
    // find a symbol's row among the open positions.
    for (int r = from; r < list->model()->rowCount(); ++r)
      if (at(list, r, 0).toString() == first) return r;
    return -1;
  }
  // Reads any role of one cell straight from the model, so colours, fonts and alignment can be
  // checked without painting.
  static QVariant at(const QTableView* list, int row, int column, int role = Qt::DisplayRole) {
    return list->model()->index(row, column).data(role);
  }
  // First push button whose text matches, mnemonic ampersand included; null when none does.
  static QPushButton* button(const QWidget* dialog, const QString& text) {
    for (auto* b : dialog->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }

 private slots:
  // Assigning fresh objects over the members keeps them at the same addresses while clearing what
  // the previous test stored; the group and its portfolios are then added anew.
  void init() {
    m_store = DataStore();
    m_quotes = QuoteTable();
    m_settings = MemorySettingsStore();
    m_group = m_store.addNode(m_store.portfolios(), NodeKind::group, "Family");
    Node* alpha = m_store.addNode(*m_group, NodeKind::portfolio, "Alpha");
    Node* beta = m_store.addNode(*m_group, NodeKind::portfolio, "Beta");
    // Only alpha tracks cash, so the deposit counts toward a cash balance there.
    alpha->trackCash = true;
    // Alpha: 10 bought at 150 and all 10 sold at 170 (sold out), 5 bought at 300 of which 2 are
    // sold at 350 (3 still held), plus a dividend of 12, which makes six transactions.
    for (const Transaction& t :
         {txn(0, "2024-01-02", T::deposit, "", 0, 0, 0, 10000), txn(0, "2024-01-05", T::buy, "AAPL", 10, 150),
          txn(0, "2024-02-01", T::buy, "MSFT", 5, 300), txn(0, "2024-06-01", T::sell, "AAPL", 10, 170),
          txn(0, "2024-07-01", T::sell, "MSFT", 2, 350), txn(0, "2024-08-01", T::dividend, "MSFT", 0, 0, 0, 12)})
      m_store.addTransaction(*alpha, t);
    // Beta: 3 sold short at 250 and 20 bought at 200, both still open, bringing the group to eight
    // transactions.
    for (const Transaction& t :
         {txn(0, "2024-03-01", T::shortsell, "TSLA", 3, 250), txn(0, "2024-03-01", T::buy, "VTI", 20, 200)})
      m_store.addTransaction(*beta, t);
    // Only the held symbol and the short get prices, the short's marked as cached; the fund bought
    // in beta gets none.
    quote("MSFT", 400);
    quote("TSLA", 200, true);
  }

  // Closed lots of a symbol sold out are grey, those of a symbol still held keep the sign colour;
  // a short open lot has its background and a cached quote italics; headings and totals are bold.
  void gainLossRowsArePaintedByKindFlagsAndSign() {
    // The final false is the dark-theme flag; lightAndDarkPictures passes true for its dark run.
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Gain/Loss - Family"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("heading"))->text(),
             QStringLiteral(
                 "Gain/Loss - Family  \u2212  All dates (closed lots by sale date; open positions at the last price)"));
    const QTableView* list = dialog.list();
    // The heading row separates closed lots above from open positions below, so the short and the
    // fund are looked up only after it.
    const int open = rowOf(list, QStringLiteral("Open positions"));
    const int soldOut = rowOf(list, QStringLiteral("AAPL"));
    const int stillHeld = rowOf(list, QStringLiteral("MSFT"));
    const int shortLot = rowOf(list, QStringLiteral("TSLA"), open);
    const int noQuote = rowOf(list, QStringLiteral("VTI"), open);
    // Each row must exist, and both open ones must lie below the heading; a -1 from rowOf fails
    // here before any cell is read.
    QVERIFY(soldOut > 0 && stillHeld > 0 && shortLot > open && noQuote > open);
    // The sold-out symbol is grey both in its gain column and in its symbol cell.
    QCOMPARE(at(list, soldOut, 7, Qt::ForegroundRole).value<QColor>(), QColor(180, 180, 180));
    QCOMPARE(at(list, soldOut, 0, Qt::ForegroundRole).value<QColor>(), QColor(180, 180, 180));
    // For the still-held symbol only the gain cell takes the sign colour; the symbol cell keeps
    // the normal text colour.
    QCOMPARE(at(list, stillHeld, 7, Qt::ForegroundRole).value<QColor>(), QColor(14, 138, 62));
    QCOMPARE(at(list, stillHeld, 0, Qt::ForegroundRole).value<QColor>(), QColor(32, 32, 32));
    QCOMPARE(at(list, shortLot, 2, Qt::BackgroundRole).value<QColor>(), QColor(239, 233, 251));
    QCOMPARE(at(list, shortLot, 7, Qt::ForegroundRole).value<QColor>(), QColor(14, 138, 62));  // the short gained
    // The cached-quote flag set in init shows as an italic symbol cell.
    QVERIFY(at(list, shortLot, 0, Qt::FontRole).value<QFont>().italic());
    QCOMPARE(at(list, noQuote, 6).toString(), QStringLiteral("no quote"));
    QVERIFY(at(list, open, 0, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(at(list, open, 0, Qt::BackgroundRole).value<QColor>(), QColor(240, 242, 245));
    // The Income line is a total row; it is found by its first cell, like the symbols.
    const int total = rowOf(list, QStringLiteral("Income"));
    QCOMPARE(at(list, total, 1, Qt::BackgroundRole).value<QColor>(), QColor(228, 239, 250));
    // Masked with AlignRight because the role may also carry vertical alignment bits.
    QCOMPARE(at(list, total, 5, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  }

  // The window opens wide enough for every column, the income line running on over the empty cells
  // after Name instead of widening it; it comes back where it was closed.
  void gainLossOpensWideEnoughAndComesBackWhereItWas() {
    // Long names make Name the column that has to grow, so the test can see whether the dialog
    // widens to fit it.
    m_store.setName("MSFT", "Microsoft Corporation");
    m_store.setName("VTI", "Vanguard Total Stock Market Index Fund ETF Shares");
    // Held in a unique_ptr so the first dialog can be destroyed before the second is built on the
    // same settings.
    auto dialog = std::make_unique<CReportDlg>(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, false);
    dialog->show();
    // Column widths and the viewport settle only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QTableView* list = dialog->list();
    int columns = 0;
    // Adds up every column's width; the total must fit inside the viewport so that nothing scrolls
    // sideways.
    for (int c = 0; c < list->model()->columnCount(); ++c) columns += list->columnWidth(c);
    QVERIFY2(columns <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 of columns in %2").arg(columns).arg(list->viewport()->width())));
    QVERIFY(dialog->width() > 980);  // wider than it used to open, for the long fund name
    const int income = rowOf(list, QStringLiteral("Income"));
    // The income text spans six columns from Name on, so its length does not force Name to widen.
    QCOMPARE(list->columnSpan(income, 1), 6);
    // Name is as wide as the fund's name, not as the bold income line.
    QFont bold = list->font();
    bold.setBold(true);
    const int incomeWidth = QFontMetrics(bold).horizontalAdvance(at(list, income, 1).toString());
    const int nameWidth =
        list->fontMetrics().horizontalAdvance(QStringLiteral("Vanguard Total Stock Market Index Fund ETF Shares"));
    // Guards the test's own premise: the bold income text is clearly longer than the fund name, so
    // a Name column sized to the income text would fail the next check.
    QVERIFY(incomeWidth > nameWidth + 20);
    QVERIFY2(list->columnWidth(1) <= nameWidth + 20, qPrintable(QString::number(list->columnWidth(1))));
    QVERIFY(test::saveScreenshot(dialog.get(), QStringLiteral("report_gain_loss_wide")));

    // A geometry unlike the opening one, so the comparison below shows it was restored rather than
    // recomputed.
    const QRect moved(60, 40, 1300, 640);
    dialog->setGeometry(moved);
    // Closing through reject and then destroying the dialog is what must store the geometry in
    // m_settings.
    dialog->reject();
    dialog.reset();
    CReportDlg again(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, false);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), moved);
  }

  // A From date after the To date is refused in words; nothing is listed, exported, copied or
  // printed until the dates make a range again.
  void fromDateAfterToDateIsRefused() {
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, false);
    dialog.show();
    // Each date is set before its check box, so each bound takes effect with its date already in
    // place.
    dialog.findChild<QDateEdit*>(QStringLiteral("from"))->setDate(QDate(2024, 6, 1));
    auto* to = dialog.findChild<QDateEdit*>(QStringLiteral("to"));
    to->setDate(QDate(2024, 1, 1));
    dialog.findChild<QCheckBox*>(QStringLiteral("fromOn"))->setChecked(true);
    dialog.findChild<QCheckBox*>(QStringLiteral("toOn"))->setChecked(true);
    const auto* heading = dialog.findChild<QLabel*>(QStringLiteral("heading"));
    QCOMPARE(heading->text(), QStringLiteral("The From date (2024-06-01) is after the To date (2024-01-01). Choose a "
                                             "From date on or before the To date."));
    // An inverted range yields no rows at all.
    QCOMPARE(dialog.list()->model()->rowCount(), 0);
    // Each output button is checked in turn; the text passed to the failure message tells which
    // one stayed enabled.
    for (const char* output : {"&Export CSV...", "&Copy", "&Print..."})
      QVERIFY2(!button(&dialog, QString::fromUtf8(output))->isEnabled(), output);
    QVERIFY(test::saveScreenshot(&dialog, QStringLiteral("report_dlg_inverted_range")));

    to->setDate(QDate(2024, 6, 1));  // one day is a range
    // Once the range is valid, the heading goes back to the report title.
    QVERIFY(heading->text().startsWith(QStringLiteral("Gain/Loss - Family")));
    QVERIFY(dialog.list()->model()->rowCount() > 0);
    QVERIFY(button(&dialog, QStringLiteral("&Export CSV..."))->isEnabled());
  }

  // The export's save dialog opens in the documents folder, not wherever the program was started;
  // after a file is saved elsewhere, the next one opens there.
  void exportOpensInDocumentsThenInTheLastFolder() {
    // The test creates the documents folder so the save dialog can open in it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    test::TempFolder folder;
    const QString chosen = QString::fromStdString(folder.path().string());
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::transactions, m_group->id, false);
    QStringList opened;
    // Two exports in a row: the first save dialog must start in documents, and the second in the
    // folder where the first file was saved.
    for (const char* name : {"first", "second"}) {
      // The handler is registered before the click because the save dialog is modal and blocks
      // inside click().
      test::whenModal<QFileDialog>([&opened, &folder, name](QFileDialog* save) {
        opened << save->directory().absolutePath();
        // The name is given without an extension; the file read back below is second.csv.
        test::acceptFile(save, QString::fromStdString((folder / name).string()));
      });
      button(&dialog, QStringLiteral("&Export CSV..."))->click();
    }
    QCOMPARE(opened, QStringList({QDir(documents).absolutePath(), QDir(chosen).absolutePath()}));
    // The saved file must hold exactly what reportCsv makes of the dialog's current report.
    QCOMPARE(test::readFile(folder / "second.csv"), reportCsv(dialog.report()));
  }

  // Allocation shows "By:" and hides the dates; checking a bound rebuilds with it included.
  void choosersRebuildTheReport() {
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::transactions, m_group->id, false);
    dialog.show();
    auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("report"));
    auto* by = dialog.findChild<QComboBox*>(QStringLiteral("by"));
    auto* fromOn = dialog.findChild<QCheckBox*>(QStringLiteral("fromOn"));
    auto* from = dialog.findChild<QDateEdit*>(QStringLiteral("from"));
    // Transactions hide the By chooser and show the dates, which stay disabled until their bound
    // is checked.
    QVERIFY(!by->isVisible());
    QVERIFY(from->isVisible() && !from->isEnabled());
    QCOMPARE(dialog.list()->model()->rowCount(), 9);  // eight transactions and the total

    from->setDate(QDate(2024, 6, 1));
    // Checking the bound after its date is set rebuilds the report, with From shown in the
    // subtitle and only rows on or after that day kept.
    fromOn->setChecked(true);
    QVERIFY(from->isEnabled());
    QCOMPARE(dialog.report().subtitle, std::string("From 2024-06-01"));
    QCOMPARE(dialog.list()->model()->rowCount(), 4);  // the sale on the bound, one more, the dividend, the total

    // Index 2 of the report chooser is Allocation, as the title check below shows.
    kind->setCurrentIndex(2);
    QVERIFY(by->isVisible());
    QVERIFY(!from->isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Allocation - Family"));
    by->setCurrentIndex(2);
    // By index 2 makes the report's first column Portfolio.
    QCOMPARE(dialog.report().columns[0], std::string("Portfolio"));
    QVERIFY(test::saveScreenshot(&dialog, QStringLiteral("report_dlg_allocation")));
  }

  // Widths are kept per report kind at 96 dpi: saved when the report changes and on closing,
  // applied when the kind comes back.
  void columnWidthsAreRememberedPerKind() {
    {
      // Widths are stored under the kind's index: Report0 for transactions and Report1 for the
      // kind at index 1.
      CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::transactions, m_group->id, false);
      dialog.list()->setColumnWidth(0, 222);
      // Switching kind first saves the transactions widths; the stored list is comma-separated
      // with column 0 first, so it starts with "222,".
      dialog.findChild<QComboBox*>(QStringLiteral("report"))->setCurrentIndex(1);
      QVERIFY(QString::fromStdString(m_settings.text("Columns", "Report0")).startsWith(QStringLiteral("222,")));
      dialog.list()->setColumnWidth(1, 333);
      // Closing saves the current kind's widths; field 1 of the list is column 1.
      dialog.reject();
      QCOMPARE(QString::fromStdString(m_settings.text("Columns", "Report1")).section(',', 1, 1), QStringLiteral("333"));
    }
    // A new dialog on the same settings applies Report0 at once, and Report1 only after switching
    // to that kind.
    CReportDlg again(m_store, m_quotes, m_settings, ReportKind::transactions, m_group->id, false);
    QCOMPARE(again.list()->columnWidth(0), 222);
    again.findChild<QComboBox*>(QStringLiteral("report"))->setCurrentIndex(1);
    QCOMPARE(again.list()->columnWidth(1), 333);
  }

  // Checks that the CSV file and the clipboard text match the report, and that a failed write
  // shows a message box.
  void csvAndClipboardCarryTheReport() {
    test::TempFolder folder;
    // Node id 0 opens the report on the whole tree, titled after the Portfolios root.
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::gainLoss, 0, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Gain/Loss - Portfolios"));
    const QString path = QString::fromStdString((folder / "gains.csv").string());
    QVERIFY(dialog.writeCsv(path));
    QCOMPARE(test::readFile(folder / "gains.csv"), reportCsv(dialog.report()));
    dialog.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text().toStdString(), reportClipboardText(dialog.report()));

    // The answer is arranged before the failing call because the message box is modal.
    test::BoxSeen seen;
    test::answerBox(QMessageBox::Ok, &seen);
    QVERIFY(!dialog.writeCsv(QString::fromStdString(folder.path().string())));  // a folder is no file
    // QTRY_COMPARE keeps processing events until the box has been seen once.
    QTRY_COMPARE(seen.count, 1);
    QVERIFY(!seen.text.isEmpty());
  }

  // Print goes through the table printer with the report's title, styles and colours.
  void printButtonPrintsTheReport() {
    // Skipped rather than failed when the text-extraction tools that PdfCapture needs are absent.
    if (!test::PdfCapture::toolsPresent()) QSKIP("poppler-utils is not installed");
    // PdfCapture catches print jobs as PDF under the given name, counts them in jobs and returns
    // their text.
    test::PdfCapture pdf(QStringLiteral("report_gain_loss"));
    CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, false);
    const PrintableTable table = dialog.printableReport();
    // One row style per report row, headings and totals included.
    QCOMPARE(table.rowStyle.size(), dialog.report().rowCount());
    QPushButton* print = button(&dialog, QStringLiteral("&Print..."));
    QVERIFY(print);
    print->click();
    // One click makes exactly one job.
    QCOMPARE(pdf.jobs, 1);
    const QString text = pdf.text();
    // Section headings, the no-quote cell and the page footer must all reach the printed text.
    for (const char* expected :
         {"Gain/Loss - Family", "Closed positions", "Unrealized total", "no quote", "Page 1 of 1"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    pdf.savePages();
  }

  void lightAndDarkPictures() {
    // Builds the dialog once per theme, each time after applying the matching application theme,
    // and saves one picture of each.
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      CReportDlg dialog(m_store, m_quotes, m_settings, ReportKind::gainLoss, m_group->id, dark);
      dialog.resize(1100, 520);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QVERIFY(
          test::saveScreenshot(&dialog, dark ? QStringLiteral("report_dlg_dark") : QStringLiteral("report_dlg_light")));
    }
    // Restores the light theme so later tests do not run dark.
    applyApplicationTheme(false);
  }
};

QTEST_MAIN(ReportDlgTest)
#include "report_dlg_test.moc"
