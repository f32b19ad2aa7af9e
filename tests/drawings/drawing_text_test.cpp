/*
 * Tests the text form of drawings. writeDrawings joins items with ';' and fields with '|',
 * readDrawings parses them back, skipping damaged items and loading the rest, and normalizeDrawing
 * fits points and text to each tool. The local helper normalizes every drawing it builds, so round
 * trips compare against the form the reader yields.
 */
#include "drawings/drawing_text.h"
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

#include <clocale>

namespace pv {
namespace {

Drawing drawing(int type, std::vector<ChartPoint> points, std::string text = {}) {
  Drawing d;
  d.type = type;
  d.points = std::move(points);
  d.text = std::move(text);
  normalizeDrawing(d);
  return d;
}

// Every tool survives the round trip with its points, values, colour and note.
TEST(DrawingText, EveryToolRoundTrips) {
  std::vector<Drawing> all;
  // Normalization cuts the seven points to each tool's count, so the path keeps seven and the
  // trend line two. It also sets the regression channel's value2 to 2.
  for (int type = 0; type < kDrawingToolCount; ++type) {
    std::vector<ChartPoint> points;
    for (int i = 0; i < 7; ++i) points.push_back({1700000000 + 86400 * (type + i), 100.125 + type + i * 0.5});
    Drawing d = drawing(type, points, type == kTextNote ? "Buy here" : "");
    d.colour = static_cast<std::uint32_t>(type) * 0x010203;
    d.value1 = type == kParallelChannel ? -12.5 : 0;
    all.push_back(d);
  }
  const std::string text = writeDrawings(all);
  EXPECT_EQ(readDrawings(text), all);
  EXPECT_EQ(all[kPath].points.size(), 7u);
  EXPECT_EQ(all[kTrendLine].points.size(), 2u);
  EXPECT_EQ(all[kRegressionChannel].value2, 2);
}

TEST(DrawingText, NoteBytesAreEscapedAndComeBack) {
  // The fields are key, colour, value1, value2, points and text. '|', ';', '%', newline and tab
  // become %XX hex, while the two UTF-8 bytes are written unchanged.
  const Drawing note = drawing(kTextNote, {{1700000000, 12.5}}, "a|b;c%d\nline two\t\xC3\xA9");
  const std::string text = writeDrawings({note});
  EXPECT_EQ(text, "text|0|0|0|1700000000,12.5|a%7Cb%3Bc%25d%0Aline two%09\xC3\xA9");
  EXPECT_EQ(readDrawings(text), std::vector<Drawing>{note});
}

// Prices are written with ten significant digits in the shortest form, whatever the locale.
TEST(DrawingText, NumbersIgnoreTheLocale) {
  // setlocale returns the current name or null, and a copy is kept so the locale can be restored.
  // If the German locale is not installed, the call fails and the check runs in the current
  // locale.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const std::string text = writeDrawings({drawing(kHorizontalLine, {{1, 1234.56789012345}})});
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Ten significant digits of 1234.56789012345 give 1234.567890, and the trailing zero is dropped.
  EXPECT_EQ(text, "hline|0|0|0|1,1234.56789|");
}

TEST(DrawingText, DamagedItemsAreSkippedAndTheRestLoad) {
  const struct {
    const char* name;
    const char* item;
    bool kept;
  } cases[] = {
      {"current form", "trend|255|0|0|100,1.5,200,2.5|", true},
      {"no text field", "trend|255|0|0|100,1.5,200,2.5", true},
      {"fields a later writer added", "trend|255|0|0|100,1.5,200,2.5|note|extra|more", true},
      {"older form", "trend,100,1.5,200,2.5,0", true},
      {"older form with colour", "fib 100 1.5 200 2.5 0 65280", true},
      {"older form of a later tool", "rect,100,1.5,200,2.5,0", false},
      {"unknown key", "spiral|0|0|0|100,1.5|", false},
      {"odd number of point fields", "trend|0|0|0|100,1.5,200|", false},
      {"colour out of range", "trend|16777216|0|0|100,1.5,200,2.5|", false},
      {"negative colour", "trend|-1|0|0|100,1.5,200,2.5|", false},
      {"unreadable price", "trend|0|0|0|100,abc,200,2.5|", false},
      {"time with a fraction", "trend|0|0|0|100.5,1,200,2|", false},
      {"not a number", "trend|0|nan|0|100,1,200,2|", false},
      {"too few fields", "trend|0|0|100,1", false},
      {"empty item", "", false},
  };
  for (const auto& c : cases) {
    // Each case sits between two good items, and the vline always coming last shows that parsing
    // resumes after a bad one. 16777216 is one past the largest 24-bit value.
    const std::string text = std::string("hline|0|0|0|5,5|;") + c.item + ";vline|0|0|0|6,6|";
    const std::vector<Drawing> read = readDrawings(text);
    EXPECT_EQ(read.size(), c.kept ? 3u : 2u) << c.name;
    EXPECT_EQ(read.back().type, kVerticalLine) << c.name;
  }
  // The older comma form loads with colour 0, and its numbers are paired as time and price.
  const std::vector<Drawing> older = readDrawings("trend,100,1.5,200,2.5,0");
  ASSERT_EQ(older.size(), 1u);
  EXPECT_EQ(older[0].colour, 0u);
  EXPECT_EQ(older[0].points, (std::vector<ChartPoint>{{100, 1.5}, {200, 2.5}}));
}

TEST(DrawingText, AtMostFiveHundredEitherWay) {
  // 501 items read back as 500, and appending one more item to that text still gives 500.
  std::vector<Drawing> many(501, drawing(kHorizontalLine, {{1, 2}}));
  many.back().points[0].price = 3;
  const std::string text = writeDrawings(many);
  EXPECT_EQ(readDrawings(text).size(), 500u);
  std::string longer = text + ";hline|0|0|0|1,9|";
  EXPECT_EQ(readDrawings(longer).size(), 500u);
  Drawing empty;
  empty.type = kTrendLine;
  EXPECT_EQ(writeDrawings({empty}), "");  // no points: nothing to keep
  EXPECT_TRUE(readDrawings("").empty());
}

TEST(DrawingText, NormalizingFitsThePointsToTheTool) {
  Drawing position = drawing(kLongPosition, {{100, 10}, {200, 12}, {300, 8}});
  EXPECT_EQ(position.points[2].time, 200);  // the stop shares the target's time
  Drawing fork = drawing(kAndrewsPitchfork, {{100, 10}});
  EXPECT_EQ(fork.points.size(), 3u);
  // Pitchforks are padded to three points, paths are cut to 64, and a trend line with no points
  // gets two.
  Drawing path = drawing(kPath, std::vector<ChartPoint>(80, ChartPoint{1, 1}));
  EXPECT_EQ(path.points.size(), 64u);
  // 999 bytes plus a two-byte character make 1001; the cut removes both bytes of that character.
  Drawing note = drawing(kTextNote, {{1, 1}}, std::string(999, 'x') + "\xC3\xA9");
  EXPECT_EQ(note.text.size(), 999u) << "never half a character";
  EXPECT_EQ(drawing(kTrendLine, {}).points.size(), 2u);
}

}  // namespace
}  // namespace pv
