/*
 * Prints a table over as many pages as it needs, or one picture on a single landscape page, with
 * every font and measure taken on the chosen printer itself. printTable measures the longest
 * texts, uses them to pick the orientation and printer, then gets the page frame and column layout
 * and splits the rows into pages. On each page it draws the title block (first page only), a
 * repeated header row, the rows with their fills and rules, and a footer. printPicture draws the
 * title block, hands a clipped box of the page to the caller's drawer, then adds a border, an
 * optional note and the footer. Any failure after the printer is chosen ends in a message box, and
 * aborts the job when it is already under way.
 */
#include "reports/ui/print_job.h"

#include "platform/qt_text.h"
#include "reports/print_layout.h"
#include "widgets/message_boxes.h"
#include "widgets/print_setup.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace pv {
namespace {

const QColor kDefaultInk(26, 28, 32);
const QColor kSubtleInk(106, 112, 122);
const QColor kHeaderFill(236, 239, 243);
const QColor kHeadingFill(243, 245, 248);
const QColor kStrongRule(112, 118, 128);
const QColor kLightRule(216, 220, 226);
const QString kPrinterError = QStringLiteral("Printing stopped: the printer reported an error.");

// Sizes the font in device pixels from the given dpi, as dpi * points / 72, rounded and at least
// 1. For example, 9 pt at 600 dpi gives 9 * 600 / 72 = 75 pixels.
QFont printFont(double points, int dpiY, bool bold = false) {
  QFont font(QStringLiteral("Segoe UI"));
  font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(dpiY * points / 72.0))));
  font.setBold(bold);
  return font;
}

// Measures in device pixels how far the printable page sits inside the paper, and its size, then
// lets pageMargins turn these into the frame that all drawing uses.
PageFrame frameOf(QPrinter& printer) {
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  PageMetrics m;
  m.dpiX = printer.logicalDpiX();
  m.dpiY = printer.logicalDpiY();
  m.offsetX = static_cast<int>(page.left() - paper.left());
  m.offsetY = static_cast<int>(page.top() - paper.top());
  m.printableWidth = static_cast<int>(page.width());
  m.printableHeight = static_cast<int>(page.height());
  m.paperWidth = static_cast<int>(paper.width());
  m.paperHeight = static_cast<int>(paper.height());
  return pageMargins(m);
}

// The fonts and measures of one job, taken on the printer itself.
struct PageFonts {
  // Heights are measured with the printer as the paint device, so they match the printer's
  // resolution rather than the screen's.
  PageFonts(QPrinter& printer, const PageFrame& frame)
      : title(printFont(14, frame.dpiY, true)),
        subtitle(printFont(9, frame.dpiY)),
        footer(printFont(7.5, frame.dpiY)),
        titleHeight(QFontMetrics(title, &printer).height()),
        subtitleHeight(QFontMetrics(subtitle, &printer).height()),
        footerHeight(QFontMetrics(footer, &printer).height()) {}
  QFont title, subtitle, footer;
  int titleHeight, subtitleHeight, footerHeight;
};

// Draws nothing in an empty box, and cuts over-long text at the right with an ellipsis so it stays
// on one line inside the box.
void drawLine(QPainter& painter, const QRect& box, const QFont& font, const QColor& ink, const QString& text,
              int flags) {
  if (box.width() <= 0 || box.height() <= 0) return;
  painter.setFont(font);
  painter.setPen(ink);
  const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
  painter.drawText(box, flags | Qt::TextSingleLine, shown);
}

// Title and subtitle from the top of the usable area; returns where drawing goes on.
int drawTitleBlock(QPainter& painter, const PageFrame& frame, const PageFonts& fonts, const QString& title,
                   const QString& subtitle) {
  const int width = frame.right - frame.left;
  int y = frame.top;
  drawLine(painter, QRect(frame.left, y, width, fonts.titleHeight), fonts.title, kDefaultInk, title,
           Qt::AlignLeft | Qt::AlignTop);
  y += fonts.titleHeight;
  if (!subtitle.isEmpty()) {
    // A quarter of the subtitle's height separates it from the title.
    y += fonts.subtitleHeight / 4;
    drawLine(painter, QRect(frame.left, y, width, fonts.subtitleHeight), fonts.subtitle, kSubtleInk, subtitle,
             Qt::AlignLeft | Qt::AlignTop);
    y += fonts.subtitleHeight;
  }
  // Leaves a gap of an eighth of an inch below the block, for example 75 pixels at 600 dpi.
  return y + frame.dpiY / 8;
}

void drawPageFooter(QPainter& painter, const PageFrame& frame, const PageFonts& fonts, const QString& printedAt,
                    int page, int pages) {
  // The page number is right-aligned in the full line. The left text's box is shortened by that
  // number's width plus a quarter inch, so its ellipsis comes before it can run into the number.
  const QRect line(frame.left, frame.bottom - fonts.footerHeight, frame.right - frame.left, fonts.footerHeight);
  const QString pageText = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
  painter.setFont(fonts.footer);
  const int pageWidth = painter.fontMetrics().horizontalAdvance(pageText);
  const QString left =
      appTitle() + QStringLiteral("  \u00b7  ") + productAddress() + QStringLiteral("  \u00b7  printed ") + printedAt;
  drawLine(painter, line.adjusted(0, 0, -pageWidth - frame.dpiX / 4, 0), fonts.footer, kSubtleInk, left,
           Qt::AlignLeft | Qt::AlignBottom);
  drawLine(painter, line, fonts.footer, kSubtleInk, pageText, Qt::AlignRight | Qt::AlignBottom);
}

// Uses the C locale, so month names and AM/PM come out the same whatever the system language is.
QString printTime() {
  return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MMM dd, yyyy hh:mm AP"));
}

bool startDocument(QWidget* parent, QPrinter& printer, QPainter& painter, const QString& title) {
  // The document name is set before begin(), which opens the print job.
  printer.setDocName(documentName(title));
  if (painter.begin(&printer)) return true;
  QMessageBox::critical(parent, appTitle(), QStringLiteral("The document could not be sent to the printer."));
  return false;
}

void stopPrinting(QWidget* parent, QPrinter& printer, QPainter& painter, const QString& text) {
  // Aborts first so the half-sent job is cancelled, then ends the painter only if it is still
  // active.
  printer.abort();
  if (painter.isActive()) painter.end();
  QMessageBox::critical(parent, appTitle(), text);
}

// Each column's longest text, header included, in screen pixels at the full body size: bold for
// the header, headings and totals, as they print. Measured ten times larger: a font as small as
// the screen's has its letters' widths rounded, which a printer's large font does not share.
std::vector<int> textWidths(const PrintableTable& table) {
  // The factor by which text is measured larger and then divided back.
  constexpr double kMagnified = 10;
  // A screen dpi of 0 or below is taken as 96.
  const int dpi = table.screenDpi > 0 ? table.screenDpi : 96;
  const QFontMetricsF normal(printFont(9 * kMagnified, dpi)), bold(printFont(9 * kMagnified, dpi, true));
  std::vector<double> widths;
  for (const PrintableTable::Column& column : table.columns) widths.push_back(bold.horizontalAdvance(column.header));
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // Rows with a nonzero style print in bold, so they are measured in bold.
    const bool strong = r < table.rowStyle.size() && table.rowStyle[r] != 0;
    const QStringList& cells = table.rows[r];
    // Cells beyond the column count are ignored, and short rows only add to the columns they have.
    for (size_t c = 0; c < widths.size() && c < static_cast<size_t>(cells.size()); ++c)
      widths[c] = std::max(widths[c], (strong ? bold : normal).horizontalAdvance(cells[static_cast<qsizetype>(c)]));
  }
  std::vector<int> screen;
  // Rounds up after scaling back down. For example, 412.3 magnified pixels becomes ceil(41.23) =
  // 42 screen pixels.
  for (const double width : widths) screen.push_back(static_cast<int>(std::ceil(width / kMagnified)));
  return screen;
}

// Draws one row's cells (or the header's) in the column boxes.
void drawCells(QPainter& painter, const ColumnLayout& layout, const PrintableTable& table, const QStringList& cells,
               const std::vector<QColor>* colours, int y, int rowHeight, int inset, const QFont& font) {
  for (size_t c = 0; c < table.columns.size() && c < static_cast<size_t>(cells.size()); ++c) {
    // The box runs between the column edges, inset on both sides. The -1 is needed because a QRect
    // built from two points includes both corners.
    const QRect box(QPoint(layout.edges[c] + inset, y), QPoint(layout.edges[c + 1] - inset - 1, y + rowHeight - 1));
    // An invalid or missing colour falls back to the default ink.
    const QColor ink = colours && c < colours->size() && (*colours)[c].isValid() ? (*colours)[c] : kDefaultInk;
    const int align = table.columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft;
    drawLine(painter, box, font, ink, cells[static_cast<int>(c)], align | Qt::AlignVCenter);
  }
}

}  // namespace

bool printTable(QWidget* parent, const PrintableTable& table) {
  // A table without columns prints nothing and returns false without asking for a printer.
  if (table.columns.empty()) return false;
  std::vector<int> widths;
  for (const PrintableTable::Column& column : table.columns) widths.push_back(column.width);
  const std::vector<int> texts = textWidths(table);
  // The orientation has to be chosen before any printer exists, so the text widths are fitted
  // without a page frame here. They are fitted again below against the real frame.
  const auto printer = choosePrinter(
      parent, tableWantsLandscape(widthsFittingText(widths, texts, table.screenDpi), table.screenDpi), table.title);
  if (!printer) return false;
  QPainter painter;
  if (!startDocument(parent, *printer, painter, table.title)) return false;

  const PageFrame frame = frameOf(*printer);
  const ColumnLayout layout =
      columnLayout(widthsFittingText(widths, texts, table.screenDpi, frame), table.screenDpi, frame);
  const PageFonts fonts(*printer, frame);
  const QFont body = printFont(bodyFontPoints(layout.scale), frame.dpiY);
  const QFont bold = printFont(bodyFontPoints(layout.scale), frame.dpiY, true);
  // Each row is 145% of the body font's line height.
  const int rowHeight = QFontMetrics(body, printer.get()).height() * 145 / 100;
  const int inset = cellInset(frame.dpiX);
  // Rules are one pixel per 300 dpi, never thinner than one pixel.
  const int rule = std::max(1, frame.dpiX / 300);
  const int footerHeight = fonts.footerHeight + frame.dpiY / 8;
  // Mirrors the space drawTitleBlock uses: the title, an eighth-inch gap, and the subtitle plus
  // its quarter-height gap when there is a subtitle. If either changes, rows overlap the title or
  // leave a gap.
  const int titleHeight =
      fonts.titleHeight + frame.dpiY / 8 + (table.subtitle.isEmpty() ? 0 : fonts.subtitleHeight * 5 / 4);
  const TablePages pages = paginate(frame.bottom - frame.top, titleHeight, footerHeight, rowHeight, table.rows.size());
  const int x0 = layout.edges.front(), xLast = layout.edges.back();
  const QString printedAt = printTime();
  QStringList headers;
  for (const PrintableTable::Column& column : table.columns) headers << column.header;

  // The index of the next row to print. It carries over from page to page.
  size_t next = 0;
  for (int page = 1; page <= pages.pages; ++page) {
    // The first page exists once the document is begun, so only later pages are started here. A
    // refused new page stops the whole job.
    if (page > 1 && !printer->newPage()) {
      stopPrinting(parent, *printer, painter, kPrinterError);
      return false;
    }
    int y = page == 1 ? drawTitleBlock(painter, frame, fonts, table.title, table.subtitle) : frame.top;
    // The header row is repeated on every page: filled, drawn in bold, and closed by a strong
    // rule.
    painter.fillRect(QRect(x0, y, xLast - x0, rowHeight), kHeaderFill);
    drawCells(painter, layout, table, headers, nullptr, y, rowHeight, inset, bold);
    painter.fillRect(QRect(x0, y + rowHeight - rule, xLast - x0, rule), kStrongRule);
    y += rowHeight;
    const int count = page == 1 ? pages.rowsOnFirst : pages.rowsOnOthers;
    for (int k = 0; k < count && next < table.rows.size(); ++k, ++next) {
      const int style = next < table.rowStyle.size() ? table.rowStyle[next] : 0;
      // A row's own background wins over the heading fill. Totals (style 2) also get a strong rule
      // along their top edge.
      const QColor fill = next < table.rowBackground.size() ? table.rowBackground[next] : QColor();
      if (fill.isValid())
        painter.fillRect(QRect(x0, y, xLast - x0, rowHeight), fill);
      else if (style == 1)
        painter.fillRect(QRect(x0, y, xLast - x0, rowHeight), kHeadingFill);
      if (style == 2) painter.fillRect(QRect(x0, y, xLast - x0, rule), kStrongRule);
      const auto* colours = next < table.cellColour.size() ? &table.cellColour[next] : nullptr;
      drawCells(painter, layout, table, table.rows[next], colours, y, rowHeight, inset, style == 0 ? body : bold);
      // Every row is closed by a light rule along its bottom edge.
      painter.fillRect(QRect(x0, y + rowHeight - rule, xLast - x0, rule), kLightRule);
      y += rowHeight;
    }
    // A table with no rows still prints its header, with a placeholder line under it.
    if (table.rows.empty())
      drawLine(painter, QRect(x0 + inset, y, xLast - x0 - inset, rowHeight), body, kSubtleInk,
               QStringLiteral("(no rows)"), Qt::AlignLeft | Qt::AlignVCenter);
    drawPageFooter(painter, frame, fonts, printedAt, page, pages.pages);
  }
  // Ending the document hands it to the spooler, which may refuse it as late as this.
  if (painter.end()) return true;
  QMessageBox::critical(parent, appTitle(), kPrinterError);
  return false;
}

bool printPicture(QWidget* parent, const QString& title, const QString& subtitle, const QString& note, double aspect,
                  const PictureDrawer& draw) {
  // Pictures always go on a landscape page.
  const auto printer = choosePrinter(parent, true, title);
  if (!printer) return false;
  QPainter painter;
  if (!startDocument(parent, *printer, painter, title)) return false;
  const PageFrame frame = frameOf(*printer);
  const PageFonts fonts(*printer, frame);
  const QFont noteFont = printFont(9.5, frame.dpiY);
  const int y = drawTitleBlock(painter, frame, fonts, title, subtitle);
  const int usable = frame.right - frame.left;
  // Measures the note wrapped to the usable width, with a very tall box so its height is not
  // capped. Half of INT_MAX keeps later additions to it from overflowing.
  const int noteTextHeight = note.isEmpty()
                                 ? 0
                                 : QFontMetrics(noteFont, printer.get())
                                       .boundingRect(QRect(0, 0, usable, INT_MAX / 2), Qt::TextWordWrap, note)
                                       .height();
  const int noteHeight = note.isEmpty() ? 0 : noteTextHeight + frame.dpiY / 8;
  // The space kept free at the bottom holds the footer and the note, each with an eighth-inch gap
  // above it.
  const PictureBox box = pictureBox(frame, y, fonts.footerHeight + frame.dpiY / 8 + noteHeight, aspect);

  // The drawer works in its own coordinates starting at 0, 0 and is clipped to its box, so it
  // cannot paint over the title or the footer. save/restore undoes both before the border is
  // drawn.
  painter.save();
  painter.translate(box.x, box.y);
  painter.setClipRect(QRect(0, 0, box.width, box.height));
  draw(painter, QRect(0, 0, box.width, box.height), frame.dpiX);
  painter.restore();
  painter.setPen(QPen(kLightRule, std::max(1, frame.dpiX / 300)));
  painter.setBrush(Qt::NoBrush);
  // The border is drawn after the picture, so it sits on top of the picture's edges.
  painter.drawRect(QRect(box.x, box.y, box.width, box.height));
  if (!note.isEmpty()) {
    painter.setFont(noteFont);
    painter.setPen(kDefaultInk);
    // Four spare pixels keep the last wrapped line from being clipped.
    painter.drawText(QRect(frame.left, box.y + box.height + frame.dpiY / 8, usable, noteTextHeight + 4),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
  }
  drawPageFooter(painter, frame, fonts, printTime(), 1, 1);
  // ending the document is where the spooler can still refuse it, so a failed end is reported like
  // any other printing failure.
  if (!painter.isActive() || !painter.end()) {
    stopPrinting(parent, *printer, painter, QStringLiteral("Printing stopped: the picture could not be printed."));
    return false;
  }
  return true;
}

}  // namespace pv
