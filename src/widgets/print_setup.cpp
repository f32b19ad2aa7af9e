/*
 * Chooses where a printout goes: a chooser installed with setPrinterChooser, otherwise a
 * high-resolution QPrinter set up through the print dialog. When no printer is installed, it
 * offers a PDF file the user names instead. It also holds the document-name fallback and the
 * product address text that setProductAddress can change.
 */
#include "widgets/print_setup.h"

#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "widgets/message_boxes.h"
#include "widgets/save_dialog.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace pv {
namespace {

// An empty std::function until setPrinterChooser installs one; while set, it replaces the whole of
// choosePrinter.
PrinterChooser& chooserOverride() {
  static PrinterChooser chooser;
  return chooser;
}

// Read and set on the UI thread only, like every window that prints.
QString& productAddressSetting() {
  static QString address = QStringLiteral("www.brindlecote.com/pennyvale");
  return address;
}

}  // namespace

QString documentName(const QString& title) { return title.isEmpty() ? appTitle() : title; }

QString noPrinterText() {
#ifdef Q_OS_WIN
  return QStringLiteral(
      "No printer is installed. Add a printer in Windows Settings > Bluetooth & devices > Printers & scanners.");
#else
  return QStringLiteral("No printer is installed. Add a printer in the system's printer settings (CUPS).");
#endif
}

QString productAddress() { return productAddressSetting(); }

void setProductAddress(const QString& address) { productAddressSetting() = address; }

PrinterChooser setPrinterChooser(PrinterChooser chooser) {
  // The new chooser is swapped in and the previous one is returned, so the caller can put it back
  // afterwards.
  std::swap(chooserOverride(), chooser);
  return chooser;
}

std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, bool landscape, const QString& title) {
  if (chooserOverride()) return chooserOverride()(parent, landscape, title);
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Nothing to print on, but the pages can still be kept as a PDF file.
    const auto answer = QMessageBox::question(
        parent, appTitle(), noPrinterText() + QStringLiteral("\n\nSave the pages as a PDF file instead?"));
    // Any answer but Yes returns nullptr, as a cancelled print dialog does.
    if (answer != QMessageBox::Yes) return nullptr;
    // The proposed file name comes from the title through fileNameFrom, or from appTitle() when
    // the title is empty, with ".pdf" added.
    const QString proposed = toQt(fileNameFrom(fromQt(documentName(title)))) + QStringLiteral(".pdf");
    const QString path = askSavePath(parent, QStringLiteral("Print to PDF"), proposed,
                                     QStringLiteral("PDF files (*.pdf);;All files (*.*)"), QStringLiteral("pdf"));
    if (path.isEmpty()) return nullptr;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
  }
  QPrintDialog dialog(printer.get(), parent);
  // Page-range and selection printing are switched off, while printing to a file stays available.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return printer;
}

}  // namespace pv
