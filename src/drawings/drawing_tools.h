#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

enum DrawingType : int {
  kTrendLine = 0, kHorizontalLine = 1, kHorizontalRay = 2, kParallelChannel = 3, kFibRetracement = 4, kRay = 5,
  kExtendedLine = 6, kVerticalLine = 7, kRectangle = 8, kTextNote = 9, kArrowUp = 10, kArrowDown = 11,
  kFibExtension = 12, kFibTimeZones = 13, kFibFan = 14, kFibArcs = 15, kAndrewsPitchfork = 16, kSchiffPitchfork = 17,
  kModifiedSchiffPitchfork = 18, kRegressionChannel = 19, kPath = 20, kImpulseWave = 21, kCorrectiveWave = 22,
  kXabcdPattern = 23, kLongPosition = 24, kShortPosition = 25
};
constexpr int kDrawingToolCount = 26;

struct DrawingTool {
  const char* name;
  const char* key;    // the stored name
  int clicks;         // clicks that place it; 0 = until finished
  int points;         // points it keeps; 0 = any number
  int group;          // index into drawingToolGroups()
};

struct DrawingToolGroup {
  const char* name;
  std::vector<int> tools;  // in menu order
};

const std::array<DrawingTool, kDrawingToolCount>& drawingTools();
const std::vector<DrawingToolGroup>& drawingToolGroups();
// -1 when no tool has that key.
int drawingToolForKey(std::string_view key);

// The colour a drawing of this type has when its own is 0, as 0x00BBGGRR.
std::uint32_t defaultDrawingColour(int type);
// The colour to paint with: the drawing's own, else the tool's default, as 0xRRGGBB.
std::uint32_t drawingRgb(int type, std::uint32_t colourRef);

// What the drawing row asks for next while a tool of this type has `clicksDone` clicks.
std::string clickPrompt(int type, int clicksDone);

// The tool each group's button shows, from the "DrawGroupTools" setting: one key per group in
// group order, a key of another group or a missing item giving the group's first tool.
std::vector<int> shownGroupTools(std::string_view setting);
std::string groupToolsSetting(const std::vector<int>& shown);

}  // namespace pv
