/*
 * Tests DrawingList's undo and redo history, its cap of 500 drawings, and the position helpers
 * completePosition and positionFigures. line builds a bare horizontal line whose price serves as a
 * tag, so the checks can tell which drawings survived.
 */
#include "drawings/drawing_list.h"
#include "drawings/drawing_tools.h"
#include "drawings/position_figures.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

Drawing line(double price) {
  Drawing d;
  d.type = kHorizontalLine;
  d.points = {{1, price}};
  return d;
}

TEST(DrawingList, UndoKeepsTheLastFiftyChangesAndRedoUntilTheNextChange) {
  DrawingList list;
  // 51 additions go against a history of 50 steps, so the first addition falls out of it.
  for (int i = 0; i < 51; ++i) list.add(line(i));
  int undone = 0;
  while (list.undo()) ++undone;
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(list.size(), 1u);  // the first addition is beyond recall
  EXPECT_TRUE(list.redo());
  EXPECT_EQ(list.size(), 2u);
  list.remove(0);
  EXPECT_FALSE(list.canRedo()) << "a new change ends what redo could bring back";
  // The removal is itself undoable, and undoing it puts the list back to two drawings.
  EXPECT_TRUE(list.undo());
  EXPECT_EQ(list.size(), 2u);
}

TEST(DrawingList, EditsDeletionAndRemoveAllAreUndoable) {
  DrawingList list;
  list.add(line(1));
  list.add(line(2));
  const Drawing before = list.drawings()[0];
  // changed takes the index, the new drawing and the previous one; the undo below restores that
  // previous one.
  list.changed(0, line(5), before);
  EXPECT_EQ(list.drawings()[0].points[0].price, 5);
  list.removeAll();
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(list.undo());
  EXPECT_EQ(list.size(), 2u);
  ASSERT_TRUE(list.undo());
  EXPECT_EQ(list.drawings()[0].points[0].price, 1);
  // reset replaces the drawings and leaves nothing to undo.
  list.reset({line(9)});
  EXPECT_FALSE(list.canUndo());
}

TEST(DrawingList, TheFiveHundredAndFirstDropsTheOldest) {
  DrawingList list;
  // add returns true only when it had to drop the oldest drawing to stay at 500.
  for (int i = 0; i < 500; ++i) EXPECT_FALSE(list.add(line(i)));
  EXPECT_TRUE(list.add(line(500)));
  EXPECT_EQ(list.size(), 500u);
  EXPECT_EQ(list.drawings().front().points[0].price, 1);
  EXPECT_EQ(list.drawings().back().points[0].price, 500);
}

TEST(PositionFigures, TwoClicksMakeTargetAndStop) {
  // The entry is at 100. A click on the winning side becomes the target, and the stop mirrors it
  // around the entry, so a long clicked at 120 gets stop 80. A click on the losing side becomes
  // the stop, and the target mirrors it. Mirroring 250 would put the stop at −50, so it becomes
  // half the entry, 50.
  const struct {
    const char* name;
    int type;
    double clicked;
    double target, stop;
  } cases[] = {
      {"LongTargetAbove", kLongPosition, 120, 120, 80},
      {"LongClickBelowIsTheStop", kLongPosition, 90, 110, 90},
      {"ShortTargetBelow", kShortPosition, 80, 80, 120},
      {"ShortClickAboveIsTheStop", kShortPosition, 130, 70, 130},
      {"MirrorBelowZeroIsHalfTheEntry", kLongPosition, 250, 250, 50},
  };
  for (const auto& c : cases) {
    Drawing d;
    d.type = c.type;
    d.points = {{100, 100}, {500, c.clicked}};
    completePosition(d);
    ASSERT_EQ(d.points.size(), 3u) << c.name;
    EXPECT_EQ(d.points[1].price, c.target) << c.name;
    EXPECT_EQ(d.points[2].price, c.stop) << c.name;
    // The stop takes the second click's time.
    EXPECT_EQ(d.points[2].time, 500) << c.name;
  }
  Drawing d;
  d.type = kLongPosition;
  d.points = {{100, 100}, {500, 130}, {500, 90}};
  // Entry 100, target 130 and stop 90 give reward 30, risk 10 and ratio 3, with both percentages
  // measured from the entry.
  const PositionFigures f = positionFigures(d);
  EXPECT_DOUBLE_EQ(f.reward, 30);
  EXPECT_DOUBLE_EQ(f.risk, 10);
  EXPECT_DOUBLE_EQ(f.riskReward, 3);
  EXPECT_DOUBLE_EQ(f.targetPercent, 30);
  EXPECT_DOUBLE_EQ(f.stopPercent, -10);
}

}  // namespace
}  // namespace pv
