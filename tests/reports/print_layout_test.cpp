#include "reports/print_layout.h"

#include <gtest/gtest.h>

using namespace pv;

namespace {

// Letter paper at 600 dpi with a quarter inch the printer cannot reach on every side.
PageMetrics letterAt600() {
  PageMetrics m;
  m.dpiX = m.dpiY = 600;
  m.offsetX = m.offsetY = 150;
  m.paperWidth = 5100;
  m.paperHeight = 6600;
  m.printableWidth = 5100 - 300;
  m.printableHeight = 6600 - 300;
  return m;
}

}  // namespace

TEST(PrintLayout, MarginsKeepHalfAnInchFromThePaperEdgeAndATenthInsideThePrintableArea) {
  const PageFrame frame = pageMargins(letterAt600());
  EXPECT_EQ(frame.left, 150);
  EXPECT_EQ(frame.top, 150);
  EXPECT_EQ(frame.right, 4800 - 150);
  EXPECT_EQ(frame.bottom, 6300 - 150);

  PageMetrics wideOffsets = letterAt600();
  wideOffsets.offsetX = 400;   // the printer reaches only 2/3 inch in: a tenth inside that
  wideOffsets.paperWidth = 0;  // and says nothing of the paper width
  const PageFrame inner = pageMargins(wideOffsets);
  EXPECT_EQ(inner.left, 60);
  EXPECT_EQ(inner.right, 4800 - 300);

  PageMetrics lowDpi = letterAt600();
  lowDpi.dpiX = lowDpi.dpiY = 50;
  EXPECT_EQ(pageMargins(lowDpi).dpiX, 72);
}

TEST(PrintLayout, OrientationFollowsTheTablesWidthInInches) {
  struct Case {
    std::vector<int> widths;
    int dpi;
    bool landscape;
  } cases[] = {{{400, 400}, 96, true},   {{350, 350}, 96, false}, {{700}, 0, false},
               {{0, 0, 708}, 96, false}, {{1600}, 192, true},     {{1400}, 192, false}};
  for (const Case& c : cases) EXPECT_EQ(tableWantsLandscape(c.widths, c.dpi), c.landscape) << c.widths.back();
  // A text wider than its column on screen widens it on paper, and so counts as well.
  EXPECT_TRUE(tableWantsLandscape(widthsFittingText({350, 350}, {500, 10}, 96), 96));
  EXPECT_FALSE(tableWantsLandscape(widthsFittingText({350, 350}, {300, 10}, 96), 96));
}

TEST(PrintLayout, ColumnsSqueezeToTheUsableWidthAndTheFontStopsAtSixPoints) {
  PageFrame frame;
  frame.left = 100;
  frame.right = 1060;  // 960 pixels at 96 dpi: 10 inches
  frame.dpiX = frame.dpiY = 96;
  const ColumnLayout fits = columnLayout({100, -1, 300}, 96, frame);
  EXPECT_DOUBLE_EQ(fits.scale, 1);
  EXPECT_EQ(fits.edges, (std::vector<int>{100, 200, 280, 580}));

  const ColumnLayout squeezed = columnLayout({960, 960}, 96, frame);
  EXPECT_DOUBLE_EQ(squeezed.scale, 0.5);
  EXPECT_EQ(squeezed.edges, (std::vector<int>{100, 580, 1060}));
  EXPECT_DOUBLE_EQ(bodyFontPoints(squeezed.scale), 6);
  EXPECT_DOUBLE_EQ(bodyFontPoints(0.8), 7.2);
  EXPECT_DOUBLE_EQ(bodyFontPoints(1), 9);

  const ColumnLayout highDpi = columnLayout({96}, 96, PageFrame{0, 0, 10000, 10000, 600, 600});
  EXPECT_EQ(highDpi.edges.back(), 600);
}

// After widening, every column's text fits between the insets at the size it prints, whether the
// table fits the paper, is squeezed, or is squeezed below the 6-point floor of the font; columns
// with room keep their width and one narrowed to nothing stays off the paper.
TEST(PrintLayout, ColumnsWidenUntilTheirTextFitsOnPaper) {
  const PageFrame letter = pageMargins(letterAt600());  // 7.5 inches: 720 screen pixels
  struct Case {
    const char* name;
    std::vector<int> widths, texts;
  } cases[] = {
      {"fits", {100, 56, 0, -1}, {40, 56, 30, 70}},
      {"squeezed", {120, 170, 64, 96, 64, 64, 64, 64, 64, 64, 64}, {60, 150, 58, 95, 58, 58, 58, 58, 58, 58, 58}},
      {"below six points", {400, 400, 400, 64}, {100, 100, 100, 60}},
  };
  for (const Case& c : cases) {
    const std::vector<int> fitted = widthsFittingText(c.widths, c.texts, 96, letter);
    const ColumnLayout layout = columnLayout(fitted, 96, letter);
    const double textScale = bodyFontPoints(layout.scale) / 9.0 * letter.dpiX / 96.0;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      const int box = layout.edges[i + 1] - layout.edges[i] - 2 * cellInset(letter.dpiX) - 1;
      if (c.widths[i] == 0) {
        EXPECT_EQ(fitted[i], 0) << c.name;
        continue;
      }
      EXPECT_GE(box, c.texts[i] * textScale) << c.name << " column " << i;
      if (c.widths[i] >= c.texts[i] * 2) EXPECT_EQ(fitted[i], c.widths[i]) << c.name << " column " << i;
    }
  }
}

TEST(PrintLayout, PagesCountTheFirstPageAfterItsTitleBlock) {
  // 1000 pixels: 100 for the title, 50 for the footer, rows of 50 with a header row each page.
  const TablePages one = paginate(1000, 100, 50, 50, 16);
  EXPECT_EQ(one.rowsOnFirst, 16);
  EXPECT_EQ(one.rowsOnOthers, 18);
  EXPECT_EQ(one.pages, 1);
  EXPECT_EQ(paginate(1000, 100, 50, 50, 17).pages, 2);
  EXPECT_EQ(paginate(1000, 100, 50, 50, 16 + 18).pages, 2);
  EXPECT_EQ(paginate(1000, 100, 50, 50, 16 + 18 + 1).pages, 3);
  EXPECT_EQ(paginate(1000, 100, 50, 50, 0).pages, 1);
  const TablePages tiny = paginate(100, 100, 50, 50, 3);
  EXPECT_EQ(tiny.rowsOnFirst, 1);
  EXPECT_EQ(tiny.pages, 3);
}

TEST(PrintLayout, PictureTakesTheWidthUnlessItsHeightDoesNotFit) {
  const PageFrame frame{0, 0, 1000, 1000, 100, 100};
  const PictureBox flat = pictureBox(frame, 100, 100, 0.02);
  EXPECT_EQ(flat.width, 1000);
  EXPECT_EQ(flat.height, 600);
  const PictureBox tall = pictureBox(frame, 100, 100, 1.6);
  EXPECT_EQ(tall.height, 800);
  EXPECT_EQ(tall.width, 500);
  EXPECT_EQ(tall.x, 250);
  const PictureBox cramped = pictureBox(frame, 900, 90, 0.5);
  EXPECT_EQ(cramped.height, 100);  // one inch at least
  EXPECT_EQ(cramped.width, 200);
}
