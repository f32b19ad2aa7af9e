#include "chart/brand_mark.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(BrandMarkTest, SplitsTheSiteNameAtItsLastDot) {
  struct Case {
    const char* site;
    const char* name;
    const char* suffix;
  };
  const Case cases[] = {
      {"Brindlecote.com", "Brindlecote", ".com"},
      {"Shop.brindlecote.co.uk", "Shop.brindlecote.co", ".uk"},
      {"Localhost", "Localhost", ""},
      {"Brindlecote.", "Brindlecote.", ""},
      {".com", ".com", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const BrandMarkText mark = splitBrandMark(c.site);
    EXPECT_EQ(mark.name, c.name) << c.site;
    EXPECT_EQ(mark.suffix, c.suffix) << c.site;
  }
}

TEST(BrandMarkTest, SitsAtTheRowsRightEndOnlyWhenItKeepsClearOfTheButtons) {
  // The mark is 80 + 30 px of text and 2 × 8 px of padding: 126 px wide.
  struct Case {
    double occupied, right;
    bool shown;
    double left, suffix;
  };
  const Case cases[] = {
      {300, 900, true, 774, 862},  // a wide row: right-aligned
      {762, 900, true, 774, 862},  // exactly the gap left before it
      {762.5, 900, false, 0, 0},   // half a pixel short
      {850, 900, false, 0, 0},     // a narrow row: left out
      {0, 100, false, 0, 0},       // narrower than the mark itself
  };
  for (const Case& c : cases) {
    const std::optional<BrandMarkPlace> place = placeBrandMark(c.occupied, c.right, 80, 30);
    ASSERT_EQ(place.has_value(), c.shown) << c.occupied << " " << c.right;
    if (!place) continue;
    EXPECT_DOUBLE_EQ(place->left, c.left);
    EXPECT_DOUBLE_EQ(place->suffix, c.suffix);
    EXPECT_DOUBLE_EQ(place->right, c.right);
  }
  EXPECT_FALSE(placeBrandMark(0, 900, 0, 0)) << "no site name, no mark";
}

}  // namespace
}  // namespace pv
