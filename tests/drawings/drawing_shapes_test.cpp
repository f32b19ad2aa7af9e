/*
 * Tests drawingShapes, which turns a Drawing on a DrawingPlot into pixel strokes, fills, arcs and
 * labels tool by tool, and placingShapes for a drawing still being placed. The helpers render with
 * the fixture's plot and texts, collect label texts in order and compare points within 1e-6. The
 * expected pixels imply 40 px per bar with bar 0 at x 20, and 10 px per price unit with 100 at y
 * 200, in a pane 400 px wide and tall.
 */
#include "drawing_fixture.h"
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

using namespace pv::testing;

DrawingShapes shapesOf(const Drawing& d, const DrawingPlot& plot = testPlot()) {
  return drawingShapes(d, plot, testTexts());
}

// Returns the first label with that text, or null if there is none. The pointer points into
// shapes.labels, so it is valid only while shapes lives.
const ShapeLabel* findLabel(const DrawingShapes& shapes, const std::string& text) {
  const auto it =
      std::find_if(shapes.labels.begin(), shapes.labels.end(), [&](const ShapeLabel& l) { return l.text == text; });
  return it == shapes.labels.end() ? nullptr : &*it;
}

std::vector<std::string> labelTexts(const DrawingShapes& shapes) {
  std::vector<std::string> texts;
  for (const ShapeLabel& l : shapes.labels) texts.push_back(l.text);
  return texts;
}

void expectPoint(PlotPoint actual, PlotPoint expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

TEST(DrawingShapes, Lines) {
  // Bar 1 at 100 is (60, 200) and bar 3 at 104 is (140, 160). That is a slope of −1/2, which the
  // ray keeps beyond its second point.
  const DrawingShapes trend = shapesOf(make(kTrendLine, {at(1, 100), at(3, 104)}));
  ASSERT_EQ(trend.strokes.size(), 1u);
  EXPECT_EQ(trend.strokes[0].points, (std::vector<PlotPoint>{{60, 200}, {140, 160}}));
  EXPECT_EQ(trend.strokes[0].width, 2);
  EXPECT_EQ(trend.strokes[0].rgb, 0x2962FFu);

  const DrawingShapes ray = shapesOf(make(kRay, {at(1, 100), at(3, 104)}));
  EXPECT_EQ(ray.strokes[0].points[0], (PlotPoint{60, 200}));
  EXPECT_GT(ray.strokes[0].points[1].x, 1e5) << "continues beyond the second point";
  EXPECT_NEAR(ray.strokes[0].points[1].y - 200, -(ray.strokes[0].points[1].x - 60) / 2, 1e-3);

  const DrawingShapes extended = shapesOf(make(kExtendedLine, {at(1, 100), at(3, 104)}));
  EXPECT_LT(extended.strokes[0].points[0].x, -1e5);
  EXPECT_GT(extended.strokes[0].points[1].x, 1e5);

  // A horizontal line runs 20 px past both edges. A horizontal ray starts at its point and stops
  // at the right edge, and it yields no stroke when the point lies right of the plot.
  const DrawingShapes hline = shapesOf(make(kHorizontalLine, {at(4, 95)}));
  EXPECT_EQ(hline.strokes[0].points, (std::vector<PlotPoint>{{-20, yOf(95)}, {420, yOf(95)}}));
  EXPECT_EQ(hline.strokes[0].width, 1.5);

  EXPECT_EQ(shapesOf(make(kHorizontalRay, {at(4, 95)})).strokes[0].points,
            (std::vector<PlotPoint>{{xOf(4), yOf(95)}, {400, yOf(95)}}));
  EXPECT_TRUE(shapesOf(make(kHorizontalRay, {{barTime(9) + 5 * kDay, 95}})).strokes.empty()) << "right of the plot";

  const DrawingShapes vline = shapesOf(make(kVerticalLine, {at(5, 95)}));
  EXPECT_EQ(vline.strokes[0].points, (std::vector<PlotPoint>{{xOf(5), 0}, {xOf(5), 400}}));
  ASSERT_EQ(vline.labels.size(), 1u);
  EXPECT_EQ(vline.labels[0].text, "day 7");
  EXPECT_EQ(vline.labels[0].vertical, LabelAlign::kEnd);
}

TEST(DrawingShapes, ChannelAndRectangle) {
  // value1 −4 gives the second line at 96 and 104, 4 below the points' 100 and 108. The dashed
  // third line sits halfway, at an offset of −2.
  const DrawingShapes channel = shapesOf(make(kParallelChannel, {at(1, 100), at(5, 108)}, -4));
  ASSERT_EQ(channel.strokes.size(), 3u);
  EXPECT_EQ(channel.strokes[1].points, (std::vector<PlotPoint>{{xOf(1), yOf(96)}, {xOf(5), yOf(104)}}));
  EXPECT_EQ(channel.strokes[2].points, (std::vector<PlotPoint>{{xOf(1), yOf(98)}, {xOf(5), yOf(106)}}));
  EXPECT_TRUE(channel.strokes[2].dashed);
  ASSERT_EQ(channel.fills.size(), 1u);
  EXPECT_EQ(channel.fills[0].alpha, 40);

  const DrawingShapes rect = shapesOf(make(kRectangle, {at(1, 100), at(3, 90)}));
  ASSERT_EQ(rect.fills.size(), 1u);
  EXPECT_TRUE(rect.fills[0].solid);
  // The third outline point is the corner at the second chart point.
  EXPECT_EQ(rect.strokes[0].points.size(), 5u) << "four edges, closed";
  EXPECT_EQ(rect.strokes[0].points[2], (PlotPoint{xOf(3), yOf(90)}));
}

TEST(DrawingShapes, ArrowsAndNotes) {
  for (const int type : {kArrowUp, kArrowDown}) {
    const DrawingShapes arrow = shapesOf(make(type, {at(2, 100)}));
    ASSERT_EQ(arrow.fills.size(), 1u);
    const auto& polygon = arrow.fills[0].polygon;
    // Screen y grows downward, so for the up arrow the tip has the smallest y and the 22 by 14 px
    // body lies under it; the down arrow mirrors this.
    EXPECT_EQ(polygon[0], (PlotPoint{xOf(2), yOf(100)})) << "the tip is the point";
    const auto [low, high] =
        std::minmax_element(polygon.begin(), polygon.end(), [](PlotPoint a, PlotPoint b) { return a.y < b.y; });
    const auto [left, right] =
        std::minmax_element(polygon.begin(), polygon.end(), [](PlotPoint a, PlotPoint b) { return a.x < b.x; });
    EXPECT_EQ(high->y - low->y, 22);
    EXPECT_EQ(right->x - left->x, 14);
    EXPECT_EQ(type == kArrowUp ? low->y : high->y, yOf(100)) << "the arrow hangs away from its tip";
    EXPECT_EQ(arrow.fills[0].rgb, type == kArrowUp ? 0x089981u : 0xF23645u);
  }
  Drawing note = make(kTextNote, {at(2, 100)});
  // An empty note shows the placeholder text. A set text keeps its line break and is centred on
  // the point in the large font.
  EXPECT_EQ(shapesOf(note).labels[0].text, "Text");
  note.text = "two\nlines";
  const ShapeLabel label = shapesOf(note).labels[0];
  EXPECT_EQ(label.text, "two\nlines");
  EXPECT_EQ(label.font, LabelFont::kLarge);
  EXPECT_EQ(label.anchor, (PlotPoint{xOf(2), yOf(100)}));
  EXPECT_EQ(label.vertical, LabelAlign::kCentre);
}

TEST(DrawingShapes, FibRetracementLevels) {
  // Level L sits at 110 − L × 10, counted from the second point toward the first: 0.618 gives
  // 103.82 and 1.618 gives 93.82.
  const DrawingShapes fib = shapesOf(make(kFibRetracement, {at(1, 100), at(4, 110)}));
  EXPECT_EQ(labelTexts(fib),
            (std::vector<std::string>{"0 (110.00)", "0.236 (107.64)", "0.382 (106.18)", "0.5 (105.00)",
                                      "0.618 (103.82)", "0.786 (102.14)", "1 (100.00)", "1.618 (93.82)",
                                      "2.618 (83.82)", "3.618 (73.82)", "4.236 (67.64)"}));
  ASSERT_EQ(fib.strokes.size(), 12u);
  EXPECT_TRUE(fib.strokes[0].dashed);
  EXPECT_EQ(fib.strokes[0].rgb, kDrawingGrey);
  // Stroke 0 is the dashed grey line, so the level lines start at index 1 and index 5 is level
  // 0.618. Each spans the two points' bars, and eleven levels bound ten bands.
  const ShapeStroke& golden = fib.strokes[5];
  EXPECT_EQ(golden.rgb, 0x089981u);
  EXPECT_NEAR(golden.points[0].y, yOf(103.82), 1e-9);
  EXPECT_EQ(golden.points[0].x, xOf(1));
  EXPECT_EQ(golden.points[1].x, xOf(4));
  ASSERT_EQ(fib.fills.size(), 10u);
  EXPECT_EQ(fib.fills[0].rgb, 0xF23645u) << "a band takes the colour of its later level";
  EXPECT_EQ(fib.fills[0].alpha, 34);
}

TEST(DrawingShapes, FibExtensionLevels) {
  // Level L sits at C + L × (B − A), so 105 + 0.618 × 10 = 111.18. Stroke 2 is the 0 level at C. A
  // to B is one bar here, 40 px; in the wide case, bars 0 to 4 give 160 px.
  const DrawingShapes ext = shapesOf(make(kFibExtension, {at(1, 100), at(2, 110), at(3, 105)}));
  EXPECT_EQ(labelTexts(ext), (std::vector<std::string>{"0 (105.00)", "0.618 (111.18)", "1 (115.00)", "1.272 (117.72)",
                                                       "1.618 (121.18)", "2.618 (131.18)"}));
  EXPECT_EQ(ext.strokes[2].points, (std::vector<PlotPoint>{{xOf(3), yOf(105)}, {xOf(3) + 40, yOf(105)}}))
      << "at least 40 px wide";
  const DrawingShapes wide = shapesOf(make(kFibExtension, {at(0, 100), at(4, 110), at(5, 105)}));
  EXPECT_EQ(wide.strokes[2].points[1].x, xOf(5) + 160) << "as wide as A to B";
}

TEST(DrawingShapes, FibTimeZones) {
  // The unit is the one-bar distance between the points, so the zones fall at bars 1, 2, 3, 4, 6
  // and 9, and zone 13 would be bar 14. Stroke 6 is the 8 zone at bar 9.
  const DrawingShapes zones = shapesOf(make(kFibTimeZones, {at(1, 100), at(2, 100)}));
  EXPECT_EQ(labelTexts(zones), (std::vector<std::string>{"0", "1", "2", "3", "5", "8"}))
      << "13 and on are off the plot";
  EXPECT_EQ(zones.strokes[6].points[0].x, xOf(9));
  EXPECT_EQ(zones.strokes[6].rgb, 0x00BCD4u) << "coloured in turn";
  // Both points share a bar, so the unit is zero.
  const DrawingShapes none = shapesOf(make(kFibTimeZones, {at(1, 100), at(1, 90)}));
  EXPECT_EQ(labelTexts(none), std::vector<std::string>{"0"}) << "no unit: one zone";
}

TEST(DrawingShapes, FibFanAndArcs) {
  const DrawingShapes fan = shapesOf(make(kFibFan, {at(1, 100), at(3, 110)}));
  EXPECT_EQ(labelTexts(fan), (std::vector<std::string>{"0", "0.236", "0.382", "0.5", "0.618", "0.786", "1"}));
  EXPECT_EQ(fan.fills.size(), 6u);
  const ShapeStroke& half = fan.strokes[4];  // after the dashed line and levels 0 to 0.382
  EXPECT_EQ(half.points[0], (PlotPoint{xOf(1), yOf(100)}));
  // The 0.5 ray leaves the first point toward price 105, halfway from 100 to 110, at the second
  // point's bar 80 px away.
  EXPECT_NEAR((half.points[1].y - yOf(100)) / (half.points[1].x - xOf(1)), (yOf(105) - yOf(100)) / 80, 1e-9);

  // Move up: p0 below p1 on screen, so the arcs bend down towards it.
  const DrawingShapes arcs = shapesOf(make(kFibArcs, {at(1, 100), at(4, 109)}));  // 120 px across, 90 px up
  // The points are 120 px across and 90 px up, so 150 px apart. The last of the six arcs, level 1,
  // has radius 150, and the third, level 0.5, has radius 75. All arcs are centred on the second
  // point.
  ASSERT_EQ(arcs.arcs.size(), 6u);
  EXPECT_NEAR(arcs.arcs[5].radius, 150, 1e-9);
  EXPECT_NEAR(arcs.arcs[2].radius, 75, 1e-9);
  EXPECT_EQ(arcs.arcs[0].startAngle, 180);
  EXPECT_EQ(arcs.arcs[0].spanAngle, 180);
  EXPECT_EQ(arcs.arcs[0].centre, (PlotPoint{xOf(4), yOf(109)}));
  const ShapeLabel* label = findLabel(arcs, "0.5");
  ASSERT_TRUE(label);
  // The 0.5 label sits 2 px beyond its 75 px arc.
  EXPECT_NEAR(label->anchor.y, yOf(109) + 77, 1e-9);
  const DrawingShapes down = shapesOf(make(kFibArcs, {at(1, 104), at(4, 100)}));
  EXPECT_EQ(down.arcs[0].startAngle, 0);
  // A price difference of 0.05 at the same bar is 0.5 px, too short to draw any arc.
  EXPECT_TRUE(shapesOf(make(kFibArcs, {at(1, 100), {barTime(1), 100.05}})).arcs.empty()) << "under 1 px";
}

TEST(DrawingShapes, PitchforkOrigins) {
  const std::vector<ChartPoint> points = {at(0, 100), at(2, 110), at(4, 96)};
  // Swings B (bar 2, 110) and C (bar 4, 96) meet halfway at bar 3, 103. Andrews starts the median
  // at A. Schiff keeps A's bar but takes the price halfway between A and B, 105. The modified
  // Schiff uses the A to B midpoint in both, bar 1 and 105.
  const struct {
    int type;
    PlotPoint origin;
    size_t strokes;
  } cases[] = {
      {kAndrewsPitchfork, {xOf(0), yOf(100)}, 4},
      {kSchiffPitchfork, {xOf(0), yOf(105)}, 5},
      {kModifiedSchiffPitchfork, {xOf(1), yOf(105)}, 5},
  };
  for (const auto& c : cases) {
    const DrawingShapes fork = shapesOf(make(c.type, points));
    ASSERT_EQ(fork.strokes.size(), c.strokes) << c.type;
    const ShapeStroke& median = fork.strokes[0];
    expectPoint(median.points[0], c.origin, "origin");
    const PlotPoint centre{xOf(3), yOf(103)};
    // A zero cross product of origin-to-centre and origin-to-median-end means the three points are
    // collinear. It is divided by 1e6 because the end lies beyond 1e5 px.
    const double cross = (centre.x - c.origin.x) * (median.points[1].y - c.origin.y) -
                         (centre.y - c.origin.y) * (median.points[1].x - c.origin.x);
    EXPECT_NEAR(cross / 1e6, 0, 1e-6) << "the median runs through the middle of the swings";
    EXPECT_GT(median.points[1].x, 1e5);
    // The tines are parallel to the median.
    const ShapeStroke& tine = fork.strokes[2];
    EXPECT_NEAR((tine.points[1].y - tine.points[0].y) / (tine.points[1].x - tine.points[0].x),
                (median.points[1].y - median.points[0].y) / (median.points[1].x - median.points[0].x), 1e-9);
    if (c.type != kAndrewsPitchfork) {
      EXPECT_TRUE(fork.strokes.back().dashed);
    }
  }
  // B and C at bars 1 and 3, both at price 100, meet at bar 2 and price 100, which is A itself.
  const DrawingShapes flat = shapesOf(make(kAndrewsPitchfork, {at(2, 100), at(1, 100), at(3, 100)}));
  ASSERT_EQ(flat.strokes.size(), 1u) << "a median without length: the points only";
  EXPECT_EQ(flat.strokes[0].points.size(), 3u);
}

TEST(DrawingShapes, RegressionChannelOverTheCloses) {
  std::vector<Bar> bars = testBars();
  // The deviations from the mean are −4/3, 8/3 and −4/3, and their squares average 32/9, the
  // population variance.
  bars[3].close = 100, bars[4].close = 104, bars[5].close = 100;  // mean 101 1/3, flat, sd sqrt(32/9)
  const DrawingPlot plot = testPlot(bars);
  // The points come right to left and their prices do not enter the expectation. Only their bars,
  // 3 to 5, choose which closes are fitted.
  const DrawingShapes regr = shapesOf(make(kRegressionChannel, {at(5, 90), at(3, 95)}), plot);
  ASSERT_EQ(regr.strokes.size(), 3u);
  const double mean = 304.0 / 3, sd = std::sqrt(32.0 / 9);
  expectPoint(regr.strokes[0].points[0], {xOf(3), plot.y(mean)}, "centre start");
  expectPoint(regr.strokes[0].points[1], {xOf(5), plot.y(mean)}, "centre end");
  expectPoint(regr.strokes[1].points[0], {xOf(3), plot.y(mean + 2 * sd)}, "upper");
  expectPoint(regr.strokes[2].points[1], {xOf(5), plot.y(mean - 2 * sd)}, "lower");
  EXPECT_EQ(regr.fills[0].alpha, 30);

  // The fixture's closes lie on a line reaching 110 at bar 9, so the fit is exact and the band
  // collapses onto the centre.
  const DrawingShapes linear = shapesOf(make(kRegressionChannel, {at(0, 90), at(9, 95)}));
  expectPoint(linear.strokes[0].points[1], {xOf(9), yOf(110)}, "closes on a line: the line itself");
  expectPoint(linear.strokes[1].points[1], {xOf(9), yOf(110)}, "no spread");

  // A span over bars 3 and 4, or one that starts before the data and covers only bars 0 and 1,
  // falls back to one stroke with no fill.
  for (const auto& points : {std::vector<ChartPoint>{at(3, 90), at(4, 95)}, {{kStart - 9 * kDay, 90}, at(1, 95)}}) {
    const DrawingShapes shortSpan = shapesOf(make(kRegressionChannel, points));
    ASSERT_EQ(shortSpan.strokes.size(), 1u);
    EXPECT_TRUE(shortSpan.fills.empty());
  }
}

TEST(DrawingShapes, PathWithItsArrowHead) {
  const DrawingShapes path = shapesOf(make(kPath, {at(1, 100), at(3, 100), at(3, 100)}));
  EXPECT_EQ(path.strokes[0].points.size(), 3u);
  ASSERT_EQ(path.fills.size(), 1u);
  // The last segment has no length, yet the head points along +x, the direction from bar 1 to bar
  // 3. Its tip is at the end, and its base is 11 px back and 5 px to each side.
  EXPECT_EQ(path.fills[0].polygon, (std::vector<PlotPoint>{{xOf(3), 200}, {xOf(3) - 11, 205}, {xOf(3) - 11, 195}}));
}

TEST(DrawingShapes, WaveLabelsAboveOrBelow) {
  const DrawingShapes wave =
      shapesOf(make(kImpulseWave, {at(0, 100), at(1, 106), at(2, 103), at(4, 110), at(5, 107), at(7, 112)}));
  ASSERT_EQ(labelTexts(wave), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  const struct {
    size_t label;
    double y;
  } expected[] = {{0, yOf(106) - 5}, {1, yOf(103) + 5}, {2, yOf(110) - 5}, {3, yOf(107) + 5}, {4, yOf(112) - 5}};
  // A point higher than the one before it gets its label 5 px above, and a lower point gets it 5
  // px below; the start point gets no label.
  for (const auto& e : expected) EXPECT_NEAR(wave.labels[e.label].anchor.y, e.y, 1e-9) << wave.labels[e.label].text;
  EXPECT_EQ(wave.labels[0].font, LabelFont::kBold);

  const DrawingShapes abc = shapesOf(make(kCorrectiveWave, {at(0, 110), at(1, 100), at(2, 105), at(3, 95)}));
  EXPECT_EQ(labelTexts(abc), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_NEAR(abc.labels[0].anchor.y, yOf(100) + 5, 1e-9);
}

TEST(DrawingShapes, XabcdRatios) {
  const DrawingShapes pattern =
      shapesOf(make(kXabcdPattern, {at(0, 100), at(1, 110), at(2, 104), at(3, 108), at(4, 102)}));
  // The ratios are AB/XA = 6/10, BC/AB = 4/6, CD/BC = 6/4 and AD/XA = 8/10, followed by the point
  // names. The first ratio sits at the X to B midpoint, bar 1 and price 102.
  EXPECT_EQ(labelTexts(pattern),
            (std::vector<std::string>{"0.600", "0.667", "1.500", "0.800", "X", "A", "B", "C", "D"}));
  EXPECT_EQ(pattern.fills.size(), 2u);
  EXPECT_EQ(pattern.fills[0].alpha, 36);
  EXPECT_EQ(*findLabel(pattern, "0.600"),
            (ShapeLabel{
                "0.600", {xOf(1), yOf(102)}, 0x2962FF, LabelFont::kRegular, LabelAlign::kCentre, LabelAlign::kCentre}));
  // With XA flat, only BC/AB = 4/4 and CD/BC = 6/4 remain.
  const DrawingShapes flat =
      shapesOf(make(kXabcdPattern, {at(0, 100), at(1, 100), at(2, 104), at(3, 108), at(4, 102)}));
  EXPECT_EQ(labelTexts(flat), (std::vector<std::string>{"1.000", "1.500", "X", "A", "B", "C", "D"}))
      << "no ratio over an empty leg";
}

TEST(DrawingShapes, PositionZonesAndFigures) {
  const struct {
    int type;
    std::vector<ChartPoint> points;
    std::vector<std::string> labels;
  } cases[] = {
      {kLongPosition,
       {at(1, 100), at(4, 110), at(4, 95)},
       {"Target: 110.00 (+10.00%)", "Stop: 95.00 (-5.00%)", "Long   R:R 2.00"}},
      {kShortPosition,
       {at(1, 100), at(4, 97), at(4, 101)},
       {"Target: 97.00 (-3.00%)", "Stop: 101.00 (+1.00%)", "Short   R:R 3.00"}},
      {kLongPosition,
       {at(1, 100), at(1, 100), at(1, 100)},
       {"Target: 100.00 (+0.00%)", "Stop: 100.00 (+0.00%)", "Long   R:R 0.00"}},
  };
  // The points are entry, target and stop. The long case risks 5 to gain 10, giving 2.00, and the
  // short case risks 1 to gain 3, giving 3.00. With zero risk the ratio shows 0.00, and the
  // zero-width box still spans 2 px.
  for (const auto& c : cases) {
    const DrawingShapes position = shapesOf(make(c.type, c.points));
    EXPECT_EQ(labelTexts(position), c.labels);
    ASSERT_EQ(position.fills.size(), 2u);
    EXPECT_EQ(position.fills[0].rgb, 0x089981u);
    EXPECT_EQ(position.fills[1].rgb, 0xF23645u);
    EXPECT_EQ(position.fills[0].alpha, 55);
    EXPECT_GE(position.fills[0].polygon[1].x - position.fills[0].polygon[0].x, 2) << "at least 2 px wide";
  }
  const DrawingShapes longPosition = shapesOf(make(kLongPosition, cases[0].points));
  // Corner 2 of the profit box is the target at the last bar. The entry line runs across at price
  // 100, which is y 200.
  EXPECT_EQ(longPosition.fills[0].polygon[2], (PlotPoint{xOf(4), yOf(110)}));
  EXPECT_EQ(longPosition.labels[0].anchor.y, yOf(110) - 3) << "the target's label above its line";
  EXPECT_EQ(longPosition.labels[1].anchor.y, yOf(95) + 3) << "the stop's below";
  for (const ShapeLabel& label : longPosition.labels) EXPECT_TRUE(label.keepInPlot) << label.text;
  EXPECT_EQ(longPosition.strokes[0].points, (std::vector<PlotPoint>{{xOf(1), 200}, {xOf(4), 200}}));
}

TEST(DrawingShapes, ScaleWidensPensAndFixedLengths) {
  DrawingPlot plot = testPlot();
  plot.scale = 2;
  // Scale 2 doubles the trend line's 2 px pen and the arrow's 22 px height.
  EXPECT_EQ(drawingShapes(make(kTrendLine, {at(1, 100), at(3, 104)}), plot, testTexts()).strokes[0].width, 4);
  const DrawingShapes arrow = drawingShapes(make(kArrowUp, {at(2, 100)}), plot, testTexts());
  EXPECT_EQ(arrow.fills[0].polygon[3].y - arrow.fills[0].polygon[0].y, 44);
}

TEST(DrawingShapes, PlacingShowsAThinPolylineUntilComplete) {
  const DrawingPlot plot = testPlot();
  Drawing fib;
  fib.type = kFibExtension;
  fib.points = {at(1, 100), at(2, 110)};
  // With two of its three points, an extension shows only a 1.5 px polyline and no labels. A wave
  // with three points already labels the two that follow its start.
  const DrawingShapes preview = placingShapes(fib, plot, testTexts());
  ASSERT_EQ(preview.strokes.size(), 1u);
  EXPECT_EQ(preview.strokes[0].width, 1.5);
  EXPECT_TRUE(preview.labels.empty());
  Drawing wave;
  wave.type = kImpulseWave;
  wave.points = {at(1, 100), at(2, 110), at(3, 104)};
  EXPECT_EQ(labelTexts(placingShapes(wave, plot, testTexts())), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace pv
