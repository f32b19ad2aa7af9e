/*
 * Tests hitTest, drawingHandles and DrawingDrag on the fixed plot from drawing_fixture.h, where
 * bar i sits at x = 40 i + 20 and price p at y = 400 − 10 (p − 80). The handle tests check where
 * each tool places its handles and of which kind. The hit tests check how far from a stroke,
 * handle, fill or label a press still lands, and which drawing wins when several are under it. The
 * drag tests start from a hit, move with dragTo, and change the DrawingList only when end is
 * called, which is also what records an undo step.
 */
#include "drawings/drawing_hits.h"
#include "drawing_fixture.h"
#include "drawings/drawing_drag.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

using namespace pv::testing;

// Every character 6 px wide, 14 px high.
LabelSize measure(const std::string& text, LabelFont) { return {6.0 * static_cast<double>(text.size()), 14}; }

// Hit-tests with the fixed plot, the fixed texts and the 6 px-per-character measure; selected −1
// means nothing is selected.
DrawingHit hit(const std::vector<Drawing>& drawings, double x, double y, int selected = -1) {
  return hitTest(drawings, selected, x, y, testPlot(), testTexts(), measure);
}

TEST(DrawingHandles, KindsPerTool) {
  const DrawingPlot plot = testPlot();
  // Some worked positions. Bar 1 at price 100 is (60, 200). The horizontal line's point lies five
  // days before bar 0, left of the plot, so its handle stays inside at x 12. A channel width of −5
  // puts the width handles 50 px below each point. The regression handles sit at the closes of
  // bars 2 and 6, 103 and 107, not at the stored prices, and the earlier bar's handle, point 1,
  // comes first. The long position's stop at 95 is at y 250.
  const struct {
    const char* name;
    Drawing drawing;
    std::vector<DrawingHandle> handles;
  } cases[] = {
      {"TrendEveryPoint",
       make(kTrendLine, {at(1, 100), at(3, 104)}),
       {{{xOf(1), 200}, kPointHandle, 0}, {{xOf(3), 160}, kPointHandle, 1}}},
      {"HorizontalLineInsideThePlot",
       make(kHorizontalLine, {{kStart - 5 * kDay, 100}}),
       {{{12, 200}, kPointHandle, 0}}},
      {"HorizontalLineOnItsBar", make(kHorizontalLine, {at(4, 100)}), {{{xOf(4), 200}, kPointHandle, 0}}},
      {"VerticalLineMiddle", make(kVerticalLine, {at(4, 100)}), {{{xOf(4), 200}, kTimeHandle, 0}}},
      {"ChannelWidthEnds",
       make(kParallelChannel, {at(1, 100), at(3, 104)}, -5),
       {{{xOf(1), 200}, kPointHandle, 0},
        {{xOf(3), 160}, kPointHandle, 1},
        {{xOf(1), 250}, kWidthHandle, 0},
        {{xOf(3), 210}, kWidthHandle, 1}}},
      {"RectangleCorners",
       make(kRectangle, {at(1, 100), at(3, 90)}),
       {{{xOf(1), 200}, kPointHandle, 0},
        {{xOf(3), 300}, kPointHandle, 1},
        {{xOf(1), 300}, kCornerHandle, 0},
        {{xOf(3), 200}, kCornerHandle, 1}}},
      {"RegressionCentreEnds",
       make(kRegressionChannel, {at(6, 90), at(2, 80)}),
       {{{xOf(2), yOf(103)}, kTimeHandle, 1}, {{xOf(6), yOf(107)}, kTimeHandle, 0}}},
      {"LongPosition",
       make(kLongPosition, {at(1, 100), at(4, 110), at(4, 95)}),
       {{{xOf(1), 200}, kPointHandle, 0},
        {{xOf(4), 200}, kTimeHandle, 1},
        {{xOf(4), 100}, kPriceHandle, 1},
        {{xOf(4), 250}, kPriceHandle, 2}}},
  };
  // Handles are compared in order, so a tool must list them in the order given here.
  for (const auto& c : cases) {
    const std::vector<DrawingHandle> handles = drawingHandles(c.drawing, plot);
    ASSERT_EQ(handles.size(), c.handles.size()) << c.name;
    for (size_t i = 0; i < handles.size(); ++i) {
      EXPECT_NEAR(handles[i].at.x, c.handles[i].at.x, 1e-9) << c.name << i;
      EXPECT_NEAR(handles[i].at.y, c.handles[i].at.y, 1e-9) << c.name << i;
      EXPECT_EQ(handles[i].kind, c.handles[i].kind) << c.name << i;
      EXPECT_EQ(handles[i].point, c.handles[i].point) << c.name << i;
    }
  }
}

TEST(DrawingHits, BodyAndHandleReach) {
  const std::vector<Drawing> trend = {make(kTrendLine, {at(1, 100), at(5, 100)})};
  // The line runs flat at y 200 from x 60 to x 220. A press 6 px off still hits the body, but 7 px
  // off does not. A press 7 px off the end point on both axes still takes its handle, and near an
  // end point the handle wins over the body.
  const struct {
    const char* name;
    double x, y;
    int kind;
    size_t point;
  } cases[] = {
      {"OnTheLine", xOf(3), 200, kBody, 0},
      {"WithinFiveAndHalfThePen", xOf(3), 206, kBody, 0},
      {"BeyondReach", xOf(3), 207, kNoHit, 0},
      {"PastTheEnd", xOf(5) + 8, 200, kNoHit, 0},
      {"HandleWithinSeven", xOf(5) + 7, 207, kPointHandle, 1},
      {"HandleBeforeBody", xOf(1) + 1, 201, kPointHandle, 0},
  };
  for (const auto& c : cases) {
    const DrawingHit h = hit(trend, c.x, c.y);
    EXPECT_EQ(h.kind, c.kind) << c.name;
    // kNoHit must come with drawing −1, and every hit here is on drawing 0.
    EXPECT_EQ(h.drawing, c.kind == kNoHit ? -1 : 0) << c.name;
    EXPECT_EQ(h.point, c.point) << c.name;
  }
  DrawingPlot printed = testPlot();
  // With scale 2, a press 11 px off the line is a body hit, while 7 px was already out of reach at
  // scale 1.
  printed.scale = 2;
  EXPECT_EQ(hitTest(trend, -1, xOf(3), 211, printed, testTexts(), measure).kind, kBody) << "reach grows with the scale";
}

TEST(DrawingHits, EveryToolsBodyIsHitOnItsLines) {
  const DrawingPlot plot = testPlot();
  const Drawing drawings[] = {
      make(kRay, {at(1, 100), at(2, 102)}),
      make(kExtendedLine, {at(1, 100), at(2, 102)}),
      make(kHorizontalRay, {at(1, 100)}),
      make(kFibRetracement, {at(1, 100), at(4, 110)}),
      make(kFibExtension, {at(1, 100), at(2, 110), at(3, 105)}),
      make(kFibTimeZones, {at(1, 100), at(2, 100)}),
      make(kFibFan, {at(1, 100), at(3, 110)}),
      make(kFibArcs, {at(1, 100), at(4, 109)}),
      make(kAndrewsPitchfork, {at(0, 100), at(2, 110), at(4, 96)}),
      make(kPath, {at(1, 100), at(3, 104), at(6, 95)}),
      make(kImpulseWave, {at(0, 100), at(1, 106), at(2, 103), at(4, 110), at(5, 107), at(7, 112)}),
      make(kXabcdPattern, {at(0, 100), at(1, 110), at(2, 104), at(3, 108), at(4, 102)}),
      make(kTextNote, {at(2, 100)}),
      make(kArrowDown, {at(2, 100)}),
  };
  for (const Drawing& d : drawings) {
    const DrawingShapes shapes = drawingShapes(d, plot, testTexts());
    // A spot on the body away from every handle: an arc's far point, else along a stroke, else inside a
    // fill, else in a label.
    PlotPoint spot;
    if (!shapes.arcs.empty()) {
      // This is the lowest point of the last arc's circle on screen, since y grows downward.
      spot = {shapes.arcs.back().centre.x, shapes.arcs.back().centre.y + shapes.arcs.back().radius};
    } else if (!shapes.strokes.empty() && shapes.strokes.back().points.size() >= 2) {
      const auto& line = shapes.strokes.back().points;
      const PlotPoint a = line[0], b = line[1];
      // The spot moves along the first segment by at most 30 px and at most a quarter of its
      // length, which keeps it clear of the start handle; a 200 px segment gives t = 0.15.
      const double t = std::min(0.25, 30 / std::hypot(b.x - a.x, b.y - a.y));
      spot = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    } else if (!shapes.fills.empty()) {
      // The spot is the average of the fill's corners.
      for (const PlotPoint p : shapes.fills[0].polygon) spot.x += p.x, spot.y += p.y;
      spot.x /= static_cast<double>(shapes.fills[0].polygon.size());
      spot.y /= static_cast<double>(shapes.fills[0].polygon.size());
    } else {
      // The spot is 20 px to the right of the first label's anchor.
      spot = {shapes.labels[0].anchor.x + 20, shapes.labels[0].anchor.y};
    }
    const DrawingHit h = hitTest({d}, -1, spot.x, spot.y, plot, testTexts(), measure);
    // The tool's name, looked up in drawingTools by type, labels a failure.
    EXPECT_NE(h.kind, kNoHit) << drawingTools()[static_cast<size_t>(d.type)].name;
  }
}

TEST(DrawingHits, SolidFillsAndLabels) {
  const std::vector<Drawing> rect = {make(kRectangle, {at(1, 100), at(5, 90)})};
  // y 250 is price 95, inside the box that spans prices 90 to 100 between bars 1 and 5.
  EXPECT_EQ(hit(rect, xOf(3), 250).kind, kBody) << "inside a box";
  const std::vector<Drawing> fork = {make(kAndrewsPitchfork, {at(0, 100), at(2, 110), at(4, 96)})};
  // The pitchfork fills nothing between its tines, so a press there, away from every line, misses.
  EXPECT_EQ(hit(fork, xOf(6), yOf(108)).kind, kNoHit) << "between the tines is open ground";
  Drawing note = make(kTextNote, {at(2, 100)});
  note.text = "buy here";  // 48 x 14 px from the point, centred on it
  // x + 50 is just past the 48 px label and still reaches it, while x + 54 is out of reach.
  EXPECT_EQ(hit({note}, xOf(2) + 50, 206).kind, kBody);
  EXPECT_EQ(hit({note}, xOf(2) + 54, 200).kind, kNoHit);
  // With a null measure function the label has no size, so a press where the text would be misses.
  EXPECT_EQ(hitTest({note}, -1, xOf(2) + 40, 200, testPlot(), testTexts(), nullptr).kind, kNoHit)
      << "no metrics, no label box";
}

TEST(DrawingHits, SelectedFirstThenNewestFirst) {
  // The two horizontal lines lie at y 200 and y 198, so a press at 199 is 1 px from each. With
  // nothing selected the newer one, index 1, wins; with index 0 selected, 0 wins. The trend line
  // at price 90 lies at y 300, and it is still reached while another drawing is selected.
  const std::vector<Drawing> lines = {make(kHorizontalLine, {at(1, 100)}), make(kHorizontalLine, {at(1, 100.2)}),
                                      make(kTrendLine, {at(0, 90), at(9, 90)})};
  EXPECT_EQ(hit(lines, xOf(4), 199).drawing, 1);
  EXPECT_EQ(hit(lines, xOf(4), 199, 0).drawing, 0);
  EXPECT_EQ(hit(lines, xOf(4), 300, 0).drawing, 2);
  // y 150 is 48 px or more from every line.
  EXPECT_EQ(hit(lines, xOf(4), 150).drawing, -1);
}

// Fixture holding a plot and a list. press hit-tests the list at a point and begins a drag on the
// drawing and part it finds.
class DrawingDragTest : public ::testing::Test {
 protected:
  // Starts a drag at the press on whatever is there.
  DrawingDrag press(double x, double y) {
    const DrawingHit h = hitTest(list.drawings(), -1, x, y, plot, testTexts(), measure);
    // The press must land on something, because the hit's drawing index is used to index the list
    // on the next lines.
    EXPECT_NE(h.kind, kNoHit);
    DrawingDrag drag;
    drag.begin(list.drawings()[static_cast<size_t>(h.drawing)], h, x, y);
    return drag;
  }

  DrawingPlot plot = testPlot();
  DrawingList list;
};

TEST_F(DrawingDragTest, BodyMovesByWholeBarsAndScreenPrice) {
  list.add(make(kTrendLine, {at(1, 100), at(3, 104)}));
  DrawingDrag drag = press(xOf(2), 180);
  // 3 px is under the drag threshold, so dragTo reports no change and the drag has not started
  // moving.
  EXPECT_FALSE(drag.dragTo(xOf(2) + 3, 183, plot, false)) << "within the threshold nothing moves";
  EXPECT_FALSE(drag.moving());
  EXPECT_TRUE(drag.dragTo(xOf(2) + 50, 170, plot, false));  // 1.25 bars right, 10 px (1.00) up
  EXPECT_EQ(drag.current().points, (std::vector<ChartPoint>{at(2, 101), at(4, 105)}));
  // The body moves by whole bars: 1.25 bars gave 1 and 2.25 gives 2. Bar 3 moving 2 bars lands on
  // bar 5, four days later across the weekend.
  EXPECT_TRUE(drag.dragTo(xOf(2) + 90, 170, plot, false));  // across the weekend
  EXPECT_EQ(drag.current().points, (std::vector<ChartPoint>{at(3, 101), at(5, 105)}));
  EXPECT_EQ(list.drawings()[0].points[0], at(1, 100)) << "the list waits for the end";
  EXPECT_TRUE(drag.end(list));
  EXPECT_EQ(list.drawings()[0].points, (std::vector<ChartPoint>{at(3, 101), at(5, 105)}));
  // The whole move is undone as one step.
  ASSERT_TRUE(list.undo());
  EXPECT_EQ(list.drawings()[0].points, (std::vector<ChartPoint>{at(1, 100), at(3, 104)}));
}

TEST_F(DrawingDragTest, HandlesByKind) {
  // With the magnet, 106.4 snaps to 106, bar 6's nearest price. The target handle changes only the
  // price, so its time stays at bar 4. The time handle moves both later points to bar 7 and
  // ignores the price and the magnet. For the channel, the middle line is at 102 at bar 2, so
  // dragging the width handle to 92 gives a width of −10. The rectangle corner at bar 1, price 90
  // moves point 0's time and point 1's price.
  const struct {
    const char* name;
    Drawing drawing;
    PlotPoint press, to;
    bool magnet;
    Drawing expected;
  } cases[] = {
      {"PointFollowsTheMouse",
       make(kTrendLine, {at(1, 100), at(3, 104)}),
       {xOf(3), 160},
       {xOf(6), yOf(106.5)},
       false,
       make(kTrendLine, {at(1, 100), at(6, 106.5)})},
      // Bar 6: open 106, high 109, low 105, close 107.
      {"PointSnapsWithTheMagnet",
       make(kTrendLine, {at(1, 100), at(3, 104)}),
       {xOf(3), 160},
       {xOf(6), yOf(106.4)},
       true,
       make(kTrendLine, {at(1, 100), at(6, 106)})},
      {"TargetPriceOnly",
       make(kLongPosition, {at(1, 100), at(4, 110), at(4, 95)}),
       {xOf(4), yOf(110)},
       {xOf(7), yOf(112)},
       false,
       make(kLongPosition, {at(1, 100), at(4, 112), at(4, 95)})},
      {"EndTimeOnlyWithoutMagnet",
       make(kLongPosition, {at(1, 100), at(4, 110), at(4, 95)}),
       {xOf(4), 200},
       {xOf(7), yOf(106.4)},
       true,
       make(kLongPosition, {at(1, 100), at(7, 110), at(7, 95)})},
      {"VerticalLineTime",
       make(kVerticalLine, {at(4, 100)}),
       {xOf(4), 200},
       {xOf(8), 20},
       false,
       make(kVerticalLine, {at(8, 100)})},
      {"ChannelWidth",
       make(kParallelChannel, {at(1, 100), at(3, 104)}, -5),
       {xOf(1), 250},
       {xOf(2), yOf(92)},
       false,
       make(kParallelChannel, {at(1, 100), at(3, 104)}, -10)},
      {"RectangleCorner",
       make(kRectangle, {at(1, 100), at(3, 90)}),
       {xOf(1), 300},
       {xOf(0), yOf(85)},
       false,
       make(kRectangle, {at(0, 100), at(3, 85)})},
  };
  for (const auto& c : cases) {
    list.reset({c.drawing});
    DrawingDrag drag = press(c.press.x, c.press.y);
    // Every case must move something, so dragTo must return true.
    EXPECT_TRUE(drag.dragTo(c.to.x, c.to.y, plot, c.magnet)) << c.name;
    const Drawing& now = drag.current();
    ASSERT_EQ(now.points.size(), c.expected.points.size()) << c.name;
    for (size_t i = 0; i < now.points.size(); ++i) {
      EXPECT_EQ(now.points[i].time, c.expected.points[i].time) << c.name << i;
      EXPECT_NEAR(now.points[i].price, c.expected.points[i].price, 1e-9) << c.name << i;
    }
    // value1 matters only for the channel; the other cases compare 0 with 0.
    EXPECT_NEAR(now.value1, c.expected.value1, 1e-9) << c.name;
  }
}

TEST_F(DrawingDragTest, EscPutsItBackAndAnUnchangedDragLeavesNoUndo) {
  list.add(make(kTrendLine, {at(1, 100), at(3, 104)}));
  DrawingDrag drag = press(xOf(2), 180);
  drag.dragTo(xOf(5), 100, plot, false);
  // cancel ends the drag, and the list, which never saw the move, is unchanged.
  drag.cancel();
  EXPECT_FALSE(drag.active());
  EXPECT_EQ(list.drawings()[0].points[0], at(1, 100));

  drag = press(xOf(2), 180);
  // 2 px and 1 px stay under the threshold, so end has nothing to commit and returns false.
  drag.dragTo(xOf(2) + 2, 181, plot, false);
  EXPECT_FALSE(drag.end(list));
  drag = press(xOf(2), 180);
  drag.dragTo(xOf(4), 180, plot, false);
  // 10 px is a quarter bar, which moves by no whole bar, so the drawing is back where it began and
  // end records nothing.
  drag.dragTo(xOf(2) + 10, 180, plot, false);  // back to where it was
  EXPECT_FALSE(drag.end(list));
  ASSERT_TRUE(list.undo());
  EXPECT_TRUE(list.empty()) << "only the addition was undoable";
}

TEST_F(DrawingDragTest, AMoveThatOverflowsThePriceIsNotTaken) {
  const Drawing huge = make(kTrendLine, {at(1, 1e308), at(3, 100)});
  list.add(huge);
  DrawingDrag drag;
  // Begins the drag directly with a hand-made body hit on drawing 0, point 0.
  drag.begin(huge, {0, kBody, 0}, xOf(2), 200);
  // The refused move returns false and leaves current() equal to the drawing as begun.
  EXPECT_FALSE(drag.dragTo(xOf(2), 150, plot, false));
  EXPECT_EQ(drag.current(), huge);
}

}  // namespace
}  // namespace pv
