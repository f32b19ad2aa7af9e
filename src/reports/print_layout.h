#pragma once
// The arithmetic of a printed page: the usable area, the table's orientation, column edges and
// pages, and where a picture goes. Device pixels throughout, integer as the printer counts.
#include <cstddef>
#include <vector>

namespace pv {

// What a printer reports of its page, in device pixels.
struct PageMetrics {
  int dpiX = 0, dpiY = 0;
  int offsetX = 0, offsetY = 0;  // the printable area's top left on the paper
  int printableWidth = 0, printableHeight = 0;
  int paperWidth = 0, paperHeight = 0;  // 0 when the device does not say
};

// The usable area, in coordinates of the printable area, and the printer's dpi.
struct PageFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  int dpiX = 72, dpiY = 72;
};

// Half an inch from each paper edge, never less than a tenth of an inch inside the printable
// area; a dpi below 72 counts as 72.
PageFrame pageMargins(PageMetrics metrics);

// A column without a width of its own (below 0) prints 80 screen pixels wide.
constexpr int kDefaultPrintColumnWidth = 80;

// True when the columns, measured at `screenDpi` (96 when 0), are wider than 7.4 inches.
bool tableWantsLandscape(const std::vector<int>& widths, int screenDpi);

// The table squeezed to the usable width: the factor (at most 1) and the column edges from
// frame.left on, one more than there are columns, the last never beyond frame.right.
struct ColumnLayout {
  double scale = 1;
  std::vector<int> edges;
};
ColumnLayout columnLayout(const std::vector<int>& widths, int screenDpi, const PageFrame& frame);

// The body font follows the squeeze but never gets smaller than 6 points.
double bodyFontPoints(double scale);

// The gap between a cell's text and its column's edges, on each side.
int cellInset(int dpiX);

// The screen widths, each widened where needed so that its column's longest text (`textWidths`,
// in screen pixels at the full body size) still fits between the cell insets once the table is
// squeezed onto the paper. The screen's font may fit a text that the paper's cuts: the insets
// do not shrink with the table, and the font stops shrinking at 6 points.
std::vector<int> widthsFittingText(const std::vector<int>& widths, const std::vector<int>& textWidths, int screenDpi,
                                   const PageFrame& frame);
// The same before the paper is known, at full size: what decides the table's orientation.
std::vector<int> widthsFittingText(const std::vector<int>& widths, const std::vector<int>& textWidths, int screenDpi);

// Rows per page and the page count; every page holds at least one row.
struct TablePages {
  int rowsOnFirst = 1;
  int rowsOnOthers = 1;
  int pages = 1;
};
TablePages paginate(int usableHeight, int titleHeight, int footerHeight, int rowHeight, std::size_t rows);

// Where a picture of the aspect (height / width; 0.6 when at most 0.05) goes below y, leaving
// `reserved` pixels under it: the full usable width, or less when the height would not fit,
// but never under an inch high; centred horizontally.
struct PictureBox {
  int x = 0, y = 0, width = 0, height = 0;
};
PictureBox pictureBox(const PageFrame& frame, int y, int reserved, double aspect);

}  // namespace pv
