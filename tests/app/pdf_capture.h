#pragma once
// Sends the program's print jobs to a PDF file in the screenshot folder instead of a print
// dialog, and reads back what poppler's tools find in it.
#include "widgets/print_setup.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <memory>

namespace pv::test {

class PdfCapture {
 public:
  explicit PdfCapture(const QString& name) : m_name(name) {
    QDir().mkpath(PENNYVALE_SCREENSHOT_DIR);
    m_path = QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/%1.pdf").arg(name);
    QFile::remove(m_path);
    m_previous = setPrinterChooser([this](QWidget*, bool landscape, const QString&) {
      ++jobs;
      this->landscape = landscape;
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(m_path);
      printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      return printer;
    });
  }
  ~PdfCapture() { setPrinterChooser(m_previous); }
  PdfCapture(const PdfCapture&) = delete;
  PdfCapture& operator=(const PdfCapture&) = delete;

  static bool toolsPresent() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
  const QString& path() const { return m_path; }

  // The text of every page, pages ended by a form feed.
  QString text() const {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_path, QStringLiteral("-")});
  }
  int pages() const { return static_cast<int>(text().count(QLatin1Char('\f'))); }
  // pdfinfo's report: title, page size, pages.
  QString info() const { return run(QStringLiteral("pdfinfo"), {m_path}); }
  // The images embedded in the file; a vector drawing has none.
  int imageCount() const {
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path}).split('\n', Qt::SkipEmptyParts);
    return static_cast<int>(std::max<qsizetype>(0, lines.size() - 2));  // two header lines
  }
  // Leaves the pages as PNG files beside the PDF, to be looked at.
  void savePages() const {
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), m_path,
                                     QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/%1").arg(m_name)});
  }

  int jobs = 0;
  bool landscape = false;

 private:
  static QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  QString m_name;
  QString m_path;
  PrinterChooser m_previous;
};

}  // namespace pv::test
