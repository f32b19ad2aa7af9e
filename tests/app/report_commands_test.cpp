// The main window's reports, performance, printing and export commands, and the Transactions
// window's Print, in the running program.
#include "app/command_ids.h"
#include "app/quote_list.h"
#include "app/quote_list_print.h"
#include "app/transactions_dlg.h"
#include "dialog_driver.h"
#include "model/quote.h"
#include "net/service_hosts.h"
#include "pdf_capture.h"
#include "price_server.h"
#include "reports/report_builders.h"
#include "reports/ui/performance_dlg.h"
#include "reports/ui/report_dlg.h"
#include "running_app.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace pv;

// Each test gets a fresh PriceServer and RunningApp. The app's client points at the server, so the
// price histories the performance window fetches come from it.
class ReportCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::PriceServer> m_prices;
  std::unique_ptr<test::RunningApp> m_run;

  CMainFrame& frame() { return m_run->frame(); }
  DataStore& store() { return m_run->store(); }

  // Clicks every button whose text is exactly "&Print...".
  static void clickPrint(QWidget* window) {
    for (auto* button : window->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("&Print...")) button->click();
  }

 private slots:
  void init() {
    // The server is built first because the client config is derived from it.
    m_prices = std::make_unique<test::PriceServer>();
    m_run = std::make_unique<test::RunningApp>();
    m_run->app->setHttpClient(std::make_shared<HttpClient>(test::localClientConfig(m_prices->server)));
    QVERIFY(m_run->start());
  }

  void cleanup() {
    // The app goes before the price server it fetches from.
    m_run.reset();
    m_prices.reset();
  }

  // Each command opens its report on the selection; a watchlist selection means all portfolios.
  void reportCommandsOpenTheirReportOnTheSelection() {
    const struct {
      int command;
      std::int64_t node;
      const char* title;
    } cases[] = {{kCmdReportTransactions, 103, "Transactions - Brokerage"},
                 {kCmdReportGainLoss, 100, "Gain/Loss - Retirement"},
                 {kCmdReportAllocation, 110, "Allocation - Portfolios"}};
    for (const auto& c : cases) {
      frame().selectNode(c.node);
      QString title;
      // Registered before the command that opens the dialog. The handler records the title, then
      // rejects the dialog.
      test::whenModal<CReportDlg>([&](CReportDlg* dialog) {
        title = dialog->windowTitle();
        dialog->reject();
      });
      frame().onCommand(c.command);
      QCOMPARE(title, QString::fromUtf8(c.title));
    }
  }

  void performanceCommandOpensTheWindowOnTheSelection() {
    frame().selectNode(103);
    QString title;
    bool computed = false;
    test::whenModal<CPerformanceDlg>([&](CPerformanceDlg* dialog) {
      title = dialog->windowTitle();
      // Waits up to 20 s inside the open dialog for the computation, then closes it.
      computed = QTest::qWaitFor([dialog] { return dialog->computed(); }, 20000);
      dialog->reject();
    });
    frame().onCommand(kCmdPerformance);
    QCOMPARE(title, QStringLiteral("Performance - Brokerage"));
    QVERIFY(computed);
  }

  // The printed list is the shown one, its bold Total row whole (the weight "100.00%", which the
  // screen's width would cut on paper), and the footer names the maker's site from the settings.
  void printListPrintsTheShownList() {
    if (!test::PdfCapture::toolsPresent()) QSKIP("poppler-utils is not installed");
    // Restarts the app so that MakerSite is written before start() reads the settings.
    m_run.reset();
    m_run = std::make_unique<test::RunningApp>();
    m_run->settings.writeText(kServicesSection, "MakerSite", "maker.test");
    m_run->app->setHttpClient(std::make_shared<HttpClient>(test::localClientConfig(m_prices->server)));
    QVERIFY(m_run->start());
    // The quotes are set directly, with no update.
    for (const auto& [symbol, last] : {std::pair{"AAPL", 190.0}, {"MSFT", 410.0}, {"VTI", 260.0}, {"JNJ", 150.0}}) {
      Quote quote;
      quote.last = last;
      m_run->app->quotes().set(symbol, quote);
    }
    frame().selectNode(101);
    // Refreshes the rows so the list shows these prices before printableList reads it.
    frame().refreshAll(CMainFrame::ViewRefresh::rows);
    const PrintableTable table = printableList(*frame().quoteList(), QStringLiteral("IRA"));
    int ordinary = 0;
    // Only style-0 rows are counted, so the bold Total row (style 2) is left out of the subtitle's
    // count.
    for (const int style : table.rowStyle) ordinary += style == 0;
    QCOMPARE(table.subtitle, QStringLiteral("Holdings, %1 rows").arg(ordinary));
    test::PdfCapture pdf(QStringLiteral("print_list"));
    frame().onCommand(kCmdPrintList);
    QCOMPARE(pdf.jobs, 1);
    const QString text = pdf.text();
    QVERIFY(text.contains(table.subtitle));
    QVERIFY(text.contains(table.rows.front().front().trimmed()));
    QCOMPARE(table.rowStyle.back(), 2);
    QVERIFY2(text.contains(QStringLiteral("100.00%")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("maker.test/pennyvale")), qPrintable(text));
    pdf.savePages();
  }

  void exportTransactionsWritesTheSelectionsTransactions() {
    frame().selectNode(110);
    QString proposed;
    test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
      proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      // The chosen path has no extension, and the file is expected as all.csv.
      test::acceptFile(dialog, QString::fromStdString((m_run->data / "all").string()));
    });
    frame().onCommand(kCmdExportTransactions);
    QCOMPARE(proposed, QStringLiteral("Portfolios transactions.csv"));
    // The file must match the report built directly for all portfolios, with both dates 0.
    QCOMPARE(test::readFile(m_run->data / "all.csv"),
             reportCsv(buildTransactionsReport(store(), store().portfolios(), 0, 0)));
  }

  // A long list prints on three pages; a column narrowed to nothing stays off the paper; the
  // chosen symbol leads the subtitle.
  void transactionsWindowPrintsItsList() {
    if (!test::PdfCapture::toolsPresent()) QSKIP("poppler-utils is not installed");
    Node& ira = *store().findNode(101);
    // Adds 100 interest transactions, one day apart from 2023-01-02, with amounts 1 to 100.
    for (int i = 0; i < 100; ++i) {
      Transaction t;
      t.date = parseDate("2023-01-02") + i;
      t.type = TransactionType::interest;
      t.amount = 1 + i;
      t.note = "interest " + std::to_string(i);
      store().addTransaction(ira, t);
    }
    CTransactionsDlg dialog(store(), m_run->settings, false, ira, "", &frame());
    auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("transactions"));
    const QString hidden = list->horizontalHeaderItem(list->columnCount() - 1)->text();
    // With a width of 0, the header text of the last column must not reach the paper.
    list->setColumnWidth(list->columnCount() - 1, 0);
    {
      test::PdfCapture pdf(QStringLiteral("print_transactions"));
      clickPrint(&dialog);
      QCOMPARE(pdf.jobs, 1);
      QCOMPARE(pdf.pages(), 3);
      const QString text = pdf.text();
      QVERIFY(text.contains(QStringLiteral("Transactions - IRA")));
      QVERIFY(text.contains(QStringLiteral("%1 transactions").arg(list->rowCount())));
      QVERIFY(text.contains(QStringLiteral("Page 3 of 3")));
      QVERIFY2(!text.contains(hidden), qPrintable(hidden));
      pdf.savePages();
    }
    auto* filter = dialog.findChild<QComboBox*>(QStringLiteral("symbolFilter"));
    // After the filter changes, the subtitle must lead with the chosen entry and the narrowed row
    // count.
    filter->setCurrentIndex(1);
    test::PdfCapture pdf(QStringLiteral("print_transactions_symbol"));
    clickPrint(&dialog);
    // The text tool reads the two spaces after the comma as one.
    QVERIFY(pdf.text().contains(
        QStringLiteral("Symbol: %1, %2 transactions").arg(filter->currentText()).arg(list->rowCount())));
  }
};

QTEST_MAIN(ReportCommandsTest)
#include "report_commands_test.moc"
