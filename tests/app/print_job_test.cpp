#include "reports/ui/print_job.h"
#include "dialog_driver.h"
#include "faulty_printer.h"
#include "pdf_capture.h"
#include "support/temp_folder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

using namespace pv;

namespace {

PrintableTable numberedTable(int rows, int columnWidth) {
  PrintableTable table;
  table.title = QStringLiteral("Brokerage");
  table.subtitle = QStringLiteral("Holdings, %1 rows").arg(rows);
  table.columns = {{QStringLiteral("Symbol"), false, columnWidth},
                   {QStringLiteral("Name"), false, columnWidth},
                   {QStringLiteral("Value"), true, columnWidth}};
  for (int i = 0; i < rows; ++i) {
    table.rows.push_back(
        {QStringLiteral("SYM%1").arg(i), QStringLiteral("Company %1").arg(i), QStringLiteral("%1.00").arg(i * 100)});
    table.rowStyle.push_back(i % 10 == 0 ? 1 : 0);
    table.rowBackground.push_back(i % 7 == 3 ? QColor(255, 230, 194) : QColor());
    table.cellColour.push_back({QColor(), QColor(), i % 2 ? QColor(217, 45, 32) : QColor(14, 138, 62)});
  }
  if (rows > 0) table.rowStyle.back() = 2;
  return table;
}

}  // namespace

class PrintJobTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (!test::PdfCapture::toolsPresent()) QSKIP("poppler-utils is not installed");
  }

  // 120 rows need three pages; every footer counts them, the title block is on page 1 only, and
  // the last row reaches paper.
  void longTablePrintsOnThreePagesWithCountingFooters() {
    test::PdfCapture pdf(QStringLiteral("print_table_three_pages"));
    QVERIFY(printTable(nullptr, numberedTable(120, 150)));
    QCOMPARE(pdf.jobs, 1);
    QVERIFY(!pdf.landscape);
    QCOMPARE(pdf.pages(), 3);
    const QStringList pages = pdf.text().split('\f');
    for (int page = 1; page <= 3; ++page) {
      QVERIFY2(pages[page - 1].contains(QStringLiteral("Page %1 of 3").arg(page)), qPrintable(pages[page - 1]));
      QVERIFY(pages[page - 1].contains(QStringLiteral("Pennyvale")));
      QVERIFY(pages[page - 1].contains(QStringLiteral("Symbol")));  // the header row on every page
      QCOMPARE(pages[page - 1].contains(QStringLiteral("Holdings, 120 rows")), page == 1);
    }
    QVERIFY(pages[2].contains(QStringLiteral("SYM119")));
    QVERIFY(pdf.info().contains(QStringLiteral("Brokerage")));
    pdf.savePages();
  }

  // A table wider than 7.4 inches asks for landscape and is squeezed onto the paper: the last
  // column's text still prints.
  void wideTableGoesLandscapeAndFitsThePaper() {
    test::PdfCapture pdf(QStringLiteral("print_table_wide"));
    PrintableTable table = numberedTable(5, 800);
    QVERIFY(printTable(nullptr, table));
    QVERIFY(pdf.landscape);
    QCOMPARE(pdf.pages(), 1);
    QVERIFY(pdf.text().contains(QStringLiteral("400.00")));
    pdf.savePages();
  }

  void emptyTableSaysNoRowsAndUntitledJobIsNamedPennyvale() {
    test::PdfCapture pdf(QStringLiteral("print_table_empty"));
    PrintableTable table = numberedTable(0, 100);
    table.title.clear();
    QVERIFY(printTable(nullptr, table));
    QCOMPARE(pdf.pages(), 1);
    QVERIFY(pdf.text().contains(QStringLiteral("(no rows)")));
    QVERIFY(pdf.info().contains(QRegularExpression(QStringLiteral("Title: +Pennyvale"))));

    table.columns.clear();
    QVERIFY(!printTable(nullptr, table));
    QCOMPARE(pdf.jobs, 1);  // no columns: no printer asked for
  }

  // The picture is drawn onto the printer, not into a bitmap: the file holds no image, and the
  // drawer gets the printer's dpi and a box of the asked aspect.
  void pictureIsDrawnAsVectorsAtThePrintersDpi() {
    test::PdfCapture pdf(QStringLiteral("print_picture"));
    QRect seenArea;
    double seenDpi = 0;
    const bool printed = printPicture(nullptr, QStringLiteral("Performance - Brokerage"), QStringLiteral("Value"),
                                      QStringLiteral("A note under the picture"), 0.5,
                                      [&](QPainter& painter, const QRect& area, double dpi) {
                                        seenArea = area;
                                        seenDpi = dpi;
                                        painter.setPen(QPen(Qt::blue, dpi / 96 * 2));
                                        painter.drawLine(area.topLeft(), area.bottomRight());
                                        painter.drawText(area, Qt::AlignCenter, QStringLiteral("chart body"));
                                      });
    QVERIFY(printed);
    QVERIFY(pdf.landscape);
    QCOMPARE(seenDpi, 1200.0);
    QVERIFY(seenArea.width() > 0);
    QVERIFY(qAbs(seenArea.height() - seenArea.width() / 2) <= 1);
    QCOMPARE(pdf.imageCount(), 0);
    const QString text = pdf.text();
    for (const char* expected : {"chart body", "A note under the picture", "Page 1 of 1", "Performance - Brokerage"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    pdf.savePages();
  }

  // With no printer installed the job is not lost: the user is offered a PDF file instead.
  void withoutAPrinterThePagesGoToAPdfFile() {
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer");
    test::TempFolder folder;
    const QString path = QString::fromStdString((folder / "list.pdf").string());
    test::BoxSeen seen;
    test::answerBox(QMessageBox::Yes, &seen);
    QString proposed;
    QTimer::singleShot(0, [&] {
      test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        test::acceptFile(dialog, path);
      });
    });
    QVERIFY(printTable(nullptr, numberedTable(3, 100)));
    QVERIFY(seen.text.startsWith(QStringLiteral("No printer is installed.")));
#ifndef Q_OS_WIN
    // Where printers are added on this system, not on another one.
    QVERIFY2(seen.text.contains(QStringLiteral("printer settings (CUPS)")), qPrintable(seen.text));
    QVERIFY2(!seen.text.contains(QStringLiteral("Windows")), qPrintable(seen.text));
#endif
    QCOMPARE(proposed, QStringLiteral("Brokerage.pdf"));
    QVERIFY(QFileInfo(path).size() > 0);

    test::answerBox(QMessageBox::No, nullptr);
    QVERIFY(!printTable(nullptr, numberedTable(3, 100)));
  }

  // A printer that cannot start a page, or that refuses the finished document, stops the job with
  // the same message.
  void printerErrorsStopTheJobWithAMessage() {
    for (const auto fault : {test::FaultyPrinter::Fault::newPage, test::FaultyPrinter::Fault::end}) {
      const PrinterChooser previous = setPrinterChooser(
          [fault](QWidget*, bool, const QString&) { return std::make_unique<test::FaultyPrinter>(fault); });
      test::BoxSeen seen;
      test::answerBox(QMessageBox::Ok, &seen);
      const bool printed = printTable(nullptr, numberedTable(120, 150));
      setPrinterChooser(previous);
      QVERIFY(!printed);
      QTRY_COMPARE(seen.count, 1);
      QCOMPARE(seen.text, QStringLiteral("Printing stopped: the printer reported an error."));
      QCOMPARE(seen.icon, QMessageBox::Critical);
    }
  }

  void declinedPrinterPrintsNothing() {
    const PrinterChooser previous = setPrinterChooser([](QWidget*, bool, const QString&) { return nullptr; });
    QVERIFY(!printTable(nullptr, numberedTable(3, 100)));
    QVERIFY(!printPicture(nullptr, QString(), QString(), QString(), 0.5, [](QPainter&, const QRect&, double) {}));
    setPrinterChooser(previous);
  }
};

QTEST_MAIN(PrintJobTest)
#include "print_job_test.moc"
