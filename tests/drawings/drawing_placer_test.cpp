/*
 * Tests DrawingPlacer, which turns mouse moves and clicks on the test plot into a Drawing and
 * hands it to a DrawingList. A tool is chosen with selectTool, and each click goes through
 * addClickPoint, which returns true once the drawing is complete. finish, finishPath or addNote
 * then adds the drawing and reports the result in a PlaceOutcome. moveTo feeds the preview between
 * clicks, and prompt gives the text for the next step.
 */
#include "drawings/drawing_placer.h"
#include "drawing_fixture.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using namespace pv::testing;

// A click given as a bar index and a price, which xOf and yOf turn into screen coordinates.
struct Click {
  int bar;
  double price;
};

// Selects the tool, then moves to and clicks each point in turn; as soon as a click completes the
// drawing, it is finished into the list. If the clicks run out first, a default PlaceOutcome is
// returned.
PlaceOutcome place(DrawingPlacer& placer, DrawingList& list, int tool, const std::vector<Click>& clicks) {
  const DrawingPlot plot = testPlot();
  placer.selectTool(tool, false);
  for (const Click& c : clicks) {
    placer.moveTo(xOf(c.bar), yOf(c.price), plot, false);
    if (placer.addClickPoint(xOf(c.bar), yOf(c.price), plot, false)) return placer.finish(list);
  }
  return {};
}

TEST(DrawingPlacer, ClicksMakeThePointsOfEveryTool) {
  const std::vector<Click> six = {{1, 100}, {2, 104}, {3, 102}, {5, 108}, {6, 105}, {8, 112}};
  // firstOf(n) takes the first n of the six clicks, as many as the tool needs.
  const auto firstOf = [&](size_t n) { return std::vector<Click>(six.begin(), six.begin() + static_cast<long>(n)); };
  for (int tool = 0; tool < kDrawingToolCount; ++tool) {
    if (tool == kParallelChannel || tool == kTextNote || tool == kPath) continue;  // below
    const DrawingTool& t = drawingTools()[static_cast<size_t>(tool)];
    DrawingPlacer placer;
    DrawingList list;
    // t.clicks counts the clicks and t.points the stored points; they differ for tools such as the
    // positions, which add a point themselves.
    const PlaceOutcome out = place(placer, list, tool, firstOf(static_cast<size_t>(t.clicks)));
    ASSERT_EQ(out.kind, PlaceOutcome::kAdded) << t.name;
    EXPECT_EQ(placer.activeTool(), -1) << t.name;
    const Drawing& d = list.drawings().at(out.index);
    ASSERT_EQ(d.points.size(), static_cast<size_t>(t.points)) << t.name;
    for (int i = 0; i < t.clicks; ++i) {
      EXPECT_EQ(d.points[static_cast<size_t>(i)].time, barTime(six[static_cast<size_t>(i)].bar)) << t.name << i;
      // For a short position, the second click at 104 is above the entry at 100, which is the
      // losing side, so it is stored as the stop and only its time is compared.
      if (tool != kShortPosition || i == 0) {
        EXPECT_NEAR(d.points[static_cast<size_t>(i)].price, six[static_cast<size_t>(i)].price, 1e-9) << t.name << i;
      }
    }
  }
}

TEST(DrawingPlacer, PositionsGetTheirStopAndTheLosingSideClickIsTheStop) {
  DrawingPlacer placer;
  DrawingList list;
  // The long entry at 100 is clicked at 96, on the losing side, so 96 becomes the stop and 104 the
  // mirrored target; for the short, the same click is on the winning side and becomes the target.
  place(placer, list, kLongPosition, {{1, 100}, {4, 96}});
  EXPECT_EQ(list.drawings().back().points,
            (std::vector<ChartPoint>{{barTime(1), 100}, {barTime(4), 104}, {barTime(4), 96}}));
  place(placer, list, kShortPosition, {{1, 100}, {4, 96}});
  EXPECT_EQ(list.drawings().back().points,
            (std::vector<ChartPoint>{{barTime(1), 100}, {barTime(4), 96}, {barTime(4), 104}}));
}

TEST(DrawingPlacer, ChannelWidthFollowsTheMouseAfterTheSecondClick) {
  const DrawingPlot plot = testPlot();
  DrawingPlacer placer;
  DrawingList list;
  placer.selectTool(kParallelChannel, false);
  EXPECT_EQ(placer.prompt(), "Click the first point of the channel");
  // The first click of the three the channel needs returns false.
  EXPECT_FALSE(placer.addClickPoint(xOf(1), yOf(100), plot, false));
  placer.moveTo(xOf(5), yOf(108), plot, false);
  EXPECT_EQ(placer.drawing().points.back(), (ChartPoint{barTime(5), 108})) << "the preview follows the mouse";
  EXPECT_FALSE(placer.addClickPoint(xOf(5), yOf(108), plot, false));
  EXPECT_EQ(placer.prompt(), "Move to set the channel width, then click");
  placer.moveTo(xOf(3), yOf(110), plot, false);
  // The line through bar 1 at 100 and bar 5 at 108 is at 104 at bar 3, so the mouse at 110 gives a
  // width of 6, kept in value1 rather than as a third point.
  EXPECT_NEAR(placer.drawing().value1, 6, 1e-9);
  EXPECT_EQ(placer.drawing().points.size(), 2u);
  ASSERT_TRUE(placer.addClickPoint(xOf(3), yOf(100), plot, false));
  ASSERT_EQ(placer.finish(list).kind, PlaceOutcome::kAdded);
  // The final click at 100 gives 100 − 104 = −4.
  EXPECT_NEAR(list.drawings()[0].value1, -4, 1e-9);
  EXPECT_EQ(list.drawings()[0].points, (std::vector<ChartPoint>{{barTime(1), 100}, {barTime(5), 108}}));
}

TEST(DrawingPlacer, PathFinishesOnRequestWithoutPreviewOrRepeats) {
  const DrawingPlot plot = testPlot();
  DrawingPlacer placer;
  DrawingList list;
  placer.selectTool(kPath, false);
  // Clicks that repeat the previous point are not kept, so three points remain.
  for (const Click c : {Click{1, 100}, Click{3, 104}, Click{3, 104}, Click{5, 101}, Click{5, 101}})
    EXPECT_FALSE(placer.addClickPoint(xOf(c.bar), yOf(c.price), plot, false));
  EXPECT_EQ(placer.prompt(), "Click more points; double-click, Enter or right-click to finish");
  // The mouse position after the last click is not added when the path finishes.
  placer.moveTo(xOf(8), yOf(90), plot, false);
  ASSERT_EQ(placer.finishPath(list).kind, PlaceOutcome::kAdded);
  EXPECT_EQ(list.drawings()[0].points,
            (std::vector<ChartPoint>{{barTime(1), 100}, {barTime(3), 104}, {barTime(5), 101}}));

  // One point clicked twice is no path.
  placer.selectTool(kPath, false);
  placer.addClickPoint(xOf(1), yOf(100), plot, false);
  placer.addClickPoint(xOf(1), yOf(100), plot, false);
  // A single distinct point is no path: nothing is added and placing ends.
  EXPECT_EQ(placer.finishPath(list).kind, PlaceOutcome::kNothing);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(placer.placing());

  // The 64th point ends it.
  placer.selectTool(kPath, false);
  bool done = false;
  // The loop stops when addClickPoint returns true, and consecutive points always differ in bar,
  // so none is dropped as a repeat.
  for (int i = 0; i < 64 && !done; ++i) done = placer.addClickPoint(xOf(i % 10), yOf(90 + i % 7), plot, false);
  ASSERT_TRUE(done);
  placer.finish(list);
  EXPECT_EQ(list.drawings().back().points.size(), 64u);
}

TEST(DrawingPlacer, SamePointTwiceIsNotKept) {
  DrawingPlacer placer;
  DrawingList list;
  // The second click repeats the first, so no line is created, and the tool is still deselected.
  EXPECT_EQ(place(placer, list, kTrendLine, {{2, 100}, {2, 100}}).kind, PlaceOutcome::kNothing);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(placer.activeTool(), -1);
}

TEST(DrawingPlacer, NoteNeedsItsText) {
  DrawingPlacer placer;
  DrawingList list;
  // A note stops at kNeedsNote and waits for its text before anything reaches the list.
  ASSERT_EQ(place(placer, list, kTextNote, {{2, 100}}).kind, PlaceOutcome::kNeedsNote);
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(placer.pendingNote());
  EXPECT_EQ(placer.addNote(list, "").kind, PlaceOutcome::kNothing) << "an empty note is not created";
  EXPECT_TRUE(list.empty());

  place(placer, list, kTextNote, {{2, 100}});
  const PlaceOutcome out = placer.addNote(list, "first\r\nsecond");
  ASSERT_EQ(out.kind, PlaceOutcome::kAdded);
  // CR LF becomes LF.
  EXPECT_EQ(list.drawings()[out.index].text, "first\nsecond");
  EXPECT_EQ(list.drawings()[out.index].points[0], (ChartPoint{barTime(2), 100}));
  EXPECT_FALSE(placer.pendingNote());
}

TEST(DrawingPlacer, ToolChoiceAndCancel) {
  const DrawingPlot plot = testPlot();
  DrawingPlacer placer;
  // selectTool returns whether a tool is active afterwards. With true as the second argument,
  // choosing the active tool again deselects it, and an index past the last tool is refused.
  EXPECT_TRUE(placer.selectTool(kRay, true));
  placer.addClickPoint(xOf(1), yOf(100), plot, false);
  EXPECT_TRUE(placer.placing());
  EXPECT_EQ(placer.prompt(), "Click the second point");
  EXPECT_FALSE(placer.selectTool(kRay, true)) << "the active tool again deselects it";
  EXPECT_FALSE(placer.placing());
  EXPECT_TRUE(placer.selectTool(kRay, false));
  EXPECT_TRUE(placer.selectTool(kFibFan, true));
  EXPECT_FALSE(placer.selectTool(kDrawingToolCount, false));
  placer.selectTool(kFibFan, false);
  placer.addClickPoint(xOf(1), yOf(100), plot, false);
  // cancel drops the clicks but keeps the tool, back at its first prompt.
  placer.cancel();
  EXPECT_FALSE(placer.placing());
  EXPECT_EQ(placer.activeTool(), kFibFan);
  EXPECT_EQ(placer.prompt(), "Click the start of the move");
}

TEST(DrawingPlacer, ReportsTheOldestDroppedAtTheCap) {
  DrawingPlacer placer;
  DrawingList list;
  // kMaxDrawings placements fill the list without dropping anything; the next one drops the oldest
  // and lands at the last index.
  for (size_t i = 0; i < kMaxDrawings; ++i)
    EXPECT_FALSE(place(placer, list, kHorizontalLine, {{1, 100}}).droppedOldest);
  const PlaceOutcome out = place(placer, list, kHorizontalLine, {{2, 90}});
  EXPECT_TRUE(out.droppedOldest);
  EXPECT_EQ(out.index, kMaxDrawings - 1);
  EXPECT_EQ(list.drawings().back().points[0].price, 90);
}

}  // namespace
}  // namespace pv
