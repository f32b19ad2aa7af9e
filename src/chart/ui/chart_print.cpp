/*
 * Builds a one-page printout of a chart. PrintChart asks for a printer through choosePrinter,
 * opens a QPainter on it and passes the page rectangle and the printer's vertical DPI to
 * PrintPage. PrintPage scales every length by dpi / 96 and draws an optional title-and-date header
 * and a footer. It then paints a copy of the scene with ChartPainter into the remaining area,
 * using a Light-scheme copy of the document when asked. The orientation the user last chose in the
 * print dialog is kept in a function-local static for the rest of the run.
 */
#include "chart/ui/chart_print.h"

#include "chart/chart_doc.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_paint_kit.h"
#include "widgets/message_boxes.h"
#include "widgets/print_setup.h"

#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>

#include <optional>

namespace pv {
namespace {

const QColor kTitleInk(0x1F, 0x29, 0x37);
const QColor kSubtleInk(0x6B, 0x72, 0x80);

// Draws a thin line across the full width of area at height y, with the pen width scaled by s like
// every other length on the page.
void rule(QPainter& painter, const QRect& area, double y, double s) {
  painter.setPen(QPen(kSubtleInk, 0.8 * s));
  painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

// The orientation the print dialog starts with: the setting's at the first print of the run,
// then whatever the user chose last.
std::optional<bool>& runOrientation() {
  static std::optional<bool> landscape;
  return landscape;
}

}  // namespace

QString PrintTitle(const CChartDoc& doc) {
  QString title = QString::fromStdString(doc.symbol());
  if (!doc.name().empty()) title += QStringLiteral(" - ") + QString::fromStdString(doc.name());
  const int interval = doc.settings().interval;
  const int range = doc.settings().range;
  // Out-of-range settings fall back to fixed table rows (5 and 6) instead of indexing past the
  // tables, so a bad interval or range still yields a title.
  const auto& i = IntervalTable[static_cast<std::size_t>(
      interval >= 0 && interval < static_cast<int>(IntervalTable.size()) ? interval : 5)];
  const auto& r =
      RangeTable[static_cast<std::size_t>(range >= 0 && range < static_cast<int>(RangeTable.size()) ? range : 6)];
  return title + QStringLiteral(" - ") + QString::fromLatin1(i.shortName) + QStringLiteral(" - ") +
         QString::fromLatin1(r.shortName);
}

void PrintPage(QPainter& painter, const QRect& page, int dpi, const ChartScene& scene, const PrintOptions& options,
               const QDateTime& printedAt) {
  // s converts the 96-per-inch layout units used below into device pixels. At 600 dpi, s is 6.25,
  // so the 15-unit title font is about 94 pixels and the quarter-inch margin is 150 pixels.
  const double s = dpi / 96.0;
  const int margin = dpi / 4;
  const QRect area = page.adjusted(margin, margin, -margin, -margin);
  const QFont small = chartFont(10 * s, false);
  // save and restore bracket the hints, fonts, translation and clip set below, so the caller gets
  // its painter back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  double chartTop = area.top();
  if (options.header) {
    painter.setFont(chartFont(15 * s, true));
    painter.setPen(kTitleInk);
    painter.drawText(QRectF(area.left(), area.top(), area.width() * 0.7, 22 * s), Qt::AlignLeft | Qt::AlignTop,
                     PrintTitle(*scene.doc));
    painter.setFont(small);
    painter.setPen(kSubtleInk);
    painter.drawText(QRectF(area.left(), area.top() + 4 * s, area.width(), 18 * s), Qt::AlignRight | Qt::AlignTop,
                     QLocale::c().toString(printedAt, QStringLiteral("'Printed 'MM/dd/yyyy HH:mm")));
    rule(painter, area, area.top() + 24 * s, s);
    chartTop = area.top() + 32 * s;
  }
  // QRect::bottom() is top + height - 1, so bottom is one past the last row. The footer rule sits
  // 18 units above it and the footer text fills the last 15.
  const double bottom = area.bottom() + 1;
  rule(painter, area, bottom - 18 * s, s);
  painter.setFont(small);
  painter.setPen(kSubtleInk);
  const QRectF footer(area.left(), bottom - 15 * s, area.width(), 15 * s);
  painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, appTitle() + QStringLiteral(" \u00b7 ") + productAddress());
  if (options.header) painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page 1 of 1"));

  // The chart gets everything from chartTop down to 24 units above bottom, which keeps it clear of
  // the footer rule and text.
  const QRectF chart(area.left(), chartTop, area.width(), bottom - 24 * s - chartTop);
  ChartScene printed = scene;
  // The document is always copied. Only with onLight is the copy detached from its view, given the
  // Light scheme and made the printed scene's document, so the on-screen document keeps its own
  // colours.
  CChartDoc lightDoc = *scene.doc;
  if (options.onLight) {
    lightDoc.attachView(nullptr);
    lightDoc.viewSettings().colors = SchemeColors(kLightScheme);
    printed.doc = &lightDoc;
  }
  // The chart is painted from (0,0) at the chart's size, so the painter is moved to the chart's
  // corner and clipped to that area.
  painter.translate(chart.topLeft());
  painter.setClipRect(QRectF(QPointF(0, 0), chart.size()));
  ChartLayout layout;
  ChartPainter().paint(painter, chart.size(), printed, ChartHover{}, s, true, layout);
  painter.restore();
}

bool PrintChart(QWidget* parent, const ChartScene& scene, const PrintOptions& options) {
  // The settings' landscape choice seeds the dialog only on the first print of the run. After
  // that, the user's last dialog choice wins even if the settings change.
  if (!runOrientation()) runOrientation() = options.landscape;
  const QString title = PrintTitle(*scene.doc);
  const auto printer = choosePrinter(parent, *runOrientation(), title);
  if (!printer) return false;
  // Remembers what the user picked, so the next print dialog starts with it.
  runOrientation() = printer->pageLayout().orientation() == QPageLayout::Landscape;
  printer->setDocName(title);
  // The output is one page, so the page range is pinned to 1 to 1.
  printer->setFromTo(1, 1);
  QPainter painter;
  if (!painter.begin(printer.get())) {
    QMessageBox::critical(parent, appTitle(), QStringLiteral("The document could not be sent to the printer."));
    return false;
  }
  // The printable rectangle in device pixels, moved to the origin so PrintPage works in the
  // painter's own coordinates.
  const QRect page(QPoint(0, 0), printer->pageRect(QPrinter::DevicePixel).size().toSize());
  PrintPage(painter, page, printer->logicalDpiY(), scene, options, QDateTime::currentDateTime());
  // The result of end() becomes the return value, so a job that fails to finish reports false.
  return painter.end();
}

}  // namespace pv
