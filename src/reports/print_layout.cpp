/*
 * Turns printer metrics and screen column widths into device-pixel positions. pageMargins builds
 * the frame that columnLayout, widthsFittingText and pictureBox all measure against, while
 * tableWantsLandscape judges orientation from screen widths alone. widthsFittingText calls
 * columnLayout again after each widening, because the squeeze factor depends on the widths it is
 * changing. Every function here is pure and keeps no state between calls.
 */
#include "reports/print_layout.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// A screen dpi of 0 or below counts as 96, so the screen-pixels-to-inches divisions never divide
// by zero.
int dpiOrDefault(int screenDpi) { return screenDpi > 0 ? screenDpi : 96; }

}  // namespace

PageFrame pageMargins(PageMetrics m) {
  PageFrame frame;
  frame.dpiX = std::max(m.dpiX, 72);
  frame.dpiY = std::max(m.dpiY, 72);
  const int halfX = frame.dpiX / 2, halfY = frame.dpiY / 2;
  const int tenthX = frame.dpiX / 10, tenthY = frame.dpiY / 10;
  // The strip of paper to the right of the printable area. When no paper width is reported this
  // gap counts as 0, so the half inch is measured from the printable edge instead.
  const int rightGap = m.paperWidth > 0 ? m.paperWidth - m.offsetX - m.printableWidth : 0;
  const int bottomGap = m.paperHeight > 0 ? m.paperHeight - m.offsetY - m.printableHeight : 0;
  // Example at 600 dpi with a 100-pixel offset: max(300 - 100, 60) = 200 pixels inside the
  // printable area, which is half an inch from the paper edge.
  frame.left = std::max(halfX - m.offsetX, tenthX);
  frame.top = std::max(halfY - m.offsetY, tenthY);
  frame.right = m.printableWidth - std::max(halfX - rightGap, tenthX);
  frame.bottom = m.printableHeight - std::max(halfY - bottomGap, tenthY);
  return frame;
}

bool tableWantsLandscape(const std::vector<int>& widths, int screenDpi) {
  long total = 0;
  // Zero and negative widths count as 1 pixel here, whereas columnLayout gives negative widths the
  // default width.
  for (const int w : widths) total += std::max(w, 1);
  // Example: 720 pixels at 96 dpi is 7.5 inches, so the table goes landscape.
  return static_cast<double>(total) / dpiOrDefault(screenDpi) > 7.4;
}

ColumnLayout columnLayout(const std::vector<int>& widths, int screenDpi, const PageFrame& frame) {
  const int dpi = dpiOrDefault(screenDpi);
  std::vector<int> counted;
  long total = 0;
  for (const int w : widths) {
    counted.push_back(w < 0 ? kDefaultPrintColumnWidth : std::max(w, 1));
    total += counted.back();
  }
  ColumnLayout layout;
  // Screen pixels become device pixels: 960 screen pixels at 96 dpi on a 600 dpi printer make
  // 6000.
  const double tableWidth = static_cast<double>(frame.dpiX) * static_cast<double>(total) / dpi;
  const int usable = frame.right - frame.left;
  // The scale only shrinks; a table narrower than the usable width keeps a scale of 1. With 4200
  // usable pixels and a table width of 6000, the scale is 0.7.
  if (tableWidth > usable && tableWidth > 0) layout.scale = usable / tableWidth;
  layout.edges.push_back(frame.left);
  // Each column's scaled width is truncated, so the last edge may fall a few pixels short of
  // frame.right; the clamp that follows stops any overshoot.
  for (const int w : counted)
    layout.edges.push_back(layout.edges.back() +
                           static_cast<int>(static_cast<double>(w) * frame.dpiX / dpi * layout.scale));
  layout.edges.back() = std::min(layout.edges.back(), frame.right);
  return layout;
}

double bodyFontPoints(double scale) { return std::max(6.0, 9.0 * scale); }

int cellInset(int dpiX) { return std::max(2, dpiX / 25); }

std::vector<int> widthsFittingText(const std::vector<int>& widths, const std::vector<int>& textWidths, int screenDpi,
                                   const PageFrame& frame) {
  const int dpi = dpiOrDefault(screenDpi);
  std::vector<int> fitted = widths;
  // Widening squeezes the whole table a little more, which asks a little more of every column:
  // a few rounds settle it. A table whose texts cannot fit at 6 points stops after the last.
  for (int round = 0; round < 8; ++round) {
    const double scale = columnLayout(fitted, dpi, frame).scale;
    // This is how much wider the text prints than the squeeze alone implies. It is 1 while the
    // scale stays at or above 2/3, then 6 / (9 * scale): at scale 0.5556 the font is held at 6
    // points and the growth is 1.2.
    const double textGrowth = bodyFontPoints(scale) / (9.0 * scale);
    // Both insets, a pixel lost to each truncated edge, and two screen pixels for the rounding
    // of a small screen font against a large printer font.
    const double gaps = (2.0 * cellInset(frame.dpiX) + 2) * dpi / (frame.dpiX * scale) + 2;
    bool widened = false;
    for (std::size_t c = 0; c < fitted.size() && c < textWidths.size(); ++c) {
      if (textWidths[c] <= 0 || fitted[c] == 0) continue;  // a column narrowed to nothing stays off
      // Example: a 100-pixel text with a growth of 1 and gaps of 5.3 needs ceil(105.3) = 106
      // screen pixels.
      const int needed = static_cast<int>(std::ceil(textWidths[c] * textGrowth + gaps));
      // A default-width column is compared at 80 pixels; once widened, it gets an explicit width.
      const int current = fitted[c] < 0 ? kDefaultPrintColumnWidth : fitted[c];
      if (needed > current) {
        fitted[c] = needed;
        widened = true;
      }
    }
    if (!widened) break;
  }
  return fitted;
}

std::vector<int> widthsFittingText(const std::vector<int>& widths, const std::vector<int>& textWidths, int screenDpi) {
  // Paper wide enough for any table, at a common printer resolution.
  const PageFrame unbounded{0, 0, 1 << 28, 1 << 28, 600, 600};
  return widthsFittingText(widths, textWidths, screenDpi, unbounded);
}

TablePages paginate(int usableHeight, int titleHeight, int footerHeight, int rowHeight, std::size_t rows) {
  TablePages pages;
  // A non-positive row height returns the defaults: one row per page and one page.
  if (rowHeight <= 0) return pages;
  // One row height is held back besides the title and the footer. A negative or tiny result still
  // gives 1 row.
  pages.rowsOnFirst = std::max(1, (usableHeight - titleHeight - footerHeight - rowHeight) / rowHeight);
  pages.rowsOnOthers = std::max(1, (usableHeight - footerHeight - rowHeight) / rowHeight);
  const auto first = static_cast<std::size_t>(pages.rowsOnFirst);
  const auto others = static_cast<std::size_t>(pages.rowsOnOthers);
  // Ceiling division of the rows past the first page. Example: 50 rows, with 20 on the first page
  // and 25 on the others, give 1 + ceil(30/25) = 3 pages. Zero rows still report 1 page.
  if (rows > first) pages.pages = 1 + static_cast<int>((rows - first + others - 1) / others);
  return pages;
}

PictureBox pictureBox(const PageFrame& frame, int y, int reserved, double aspect) {
  const double r = aspect > 0.05 ? aspect : 0.6;
  const int usable = frame.right - frame.left;
  const int avail = frame.bottom - reserved - y;
  PictureBox box;
  box.y = y;
  box.width = usable;
  box.height = static_cast<int>(usable * r);
  if (box.height > avail) {
    // The height shrinks to what remains below y but never below one inch (frame.dpiY), and the
    // width then follows the aspect. Example: 3000 pixels available at an aspect of 0.75 give a
    // width of 4000.
    box.height = std::max(avail, frame.dpiY);
    box.width = static_cast<int>(box.height / r);
  }
  // The width left over by a narrowed box is split evenly between the two sides.
  box.x = frame.left + (usable - box.width) / 2;
  return box;
}

}  // namespace pv
