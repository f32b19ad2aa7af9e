/*
 * Tests the tool registry. Each tool belongs to one group and has a unique key that looks it back
 * up, the group-button setting parses and prints, and prompts and colours follow the tool and the
 * click count.
 */
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

#include <set>

namespace pv {
namespace {

TEST(DrawingTools, EveryToolIsInExactlyOneGroupAndKeysAreUnique) {
  // A multiset, so that a tool listed in two groups would count twice.
  std::multiset<int> grouped;
  std::set<std::string> keys;
  for (size_t g = 0; g < drawingToolGroups().size(); ++g)
    for (int tool : drawingToolGroups()[g].tools) {
      grouped.insert(tool);
      EXPECT_EQ(drawingTools()[static_cast<size_t>(tool)].group, static_cast<int>(g));
    }
  for (int t = 0; t < kDrawingToolCount; ++t) {
    EXPECT_EQ(grouped.count(t), 1u) << t;
    keys.insert(drawingTools()[static_cast<size_t>(t)].key);
    EXPECT_EQ(drawingToolForKey(drawingTools()[static_cast<size_t>(t)].key), t);
  }
  EXPECT_EQ(keys.size(), static_cast<size_t>(kDrawingToolCount));
  EXPECT_EQ(drawingToolForKey("spiral"), -1);
}

TEST(DrawingTools, GroupButtonsFromTheSetting) {
  // An empty setting gives each group's default. A slot whose key is missing or belongs to another
  // group keeps that default.
  EXPECT_EQ(shownGroupTools(""), (std::vector<int>{kTrendLine, kParallelChannel, kFibRetracement, kPath, kRectangle,
                                                   kLongPosition}));
  // The second key belongs to another group, the fourth is missing.
  EXPECT_EQ(shownGroupTools("ray,fib,fibfan"),
            (std::vector<int>{kRay, kParallelChannel, kFibFan, kPath, kRectangle, kLongPosition}));
  // groupToolsSetting writes the shown tools back as keys, so a setting with one valid key per
  // group comes back unchanged.
  EXPECT_EQ(groupToolsSetting(shownGroupTools("xline,regr,fibarc,xabcd,text,short")), "xline,regr,fibarc,xabcd,text,short");
}

TEST(DrawingTools, PromptsAndColours) {
  EXPECT_EQ(clickPrompt(kImpulseWave, 0), "Click the start (0)");
  EXPECT_EQ(clickPrompt(kImpulseWave, 3), "Click wave 3");
  EXPECT_EQ(clickPrompt(kParallelChannel, 2), "Move to set the channel width, then click");
  EXPECT_EQ(clickPrompt(kTrendLine, 1), "Click the second point");
  EXPECT_EQ(clickPrompt(kPath, 4), "Click more points; double-click, Enter or right-click to finish");
  EXPECT_EQ(drawingRgb(kArrowUp, 0), 0x089981u);
  EXPECT_EQ(drawingRgb(kTrendLine, 0), 0x2962FFu);
  // A stored colour of 0 selects the tool's default; any other value has its outer bytes swapped,
  // so 0x0000FF becomes 0xFF0000.
  EXPECT_EQ(drawingRgb(kTrendLine, 0x0000FFu), 0xFF0000u) << "stored colours are blue-green-red";
}

}  // namespace
}  // namespace pv
