/*
 * Holds the static table of drawing tools, indexed by DrawingType, and the menu groups. From these
 * tables it derives key lookup, default colours, per-click prompts and the group-button setting
 * string. Both tables are built once on first call and returned by reference. The tool keys are
 * what drawing_text and the group setting store, and each tool's group value indexes
 * drawingToolGroups().
 */
#include "drawings/drawing_tools.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace pv {
namespace {

// Enumerator order must match the order of the groups in drawingToolGroups(), since a tool's group
// value is used as an index into it.
enum Group { kLines, kChannels, kFibonacci, kPatterns, kShapes, kPositions };

constexpr std::uint32_t colourRef(std::uint32_t rgb) {
  // Swaps the lowest and highest bytes, so 0x112233 becomes 0x332211. The same call converts
  // 0xRRGGBB to 0x00BBGGRR and back.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

const std::array<DrawingTool, kDrawingToolCount>& drawingTools() {
  // Entries must stay in DrawingType order, since callers index this table by type. Renaming a key
  // makes stored items with the old key unreadable.
  static const std::array<DrawingTool, kDrawingToolCount> tools = {{
      {"Trend Line", "trend", 2, 2, kLines},
      {"Horizontal Line", "hline", 1, 1, kLines},
      {"Horizontal Ray", "hray", 1, 1, kLines},
      {"Parallel Channel", "channel", 3, 2, kChannels},
      {"Fib Retracement", "fib", 2, 2, kFibonacci},
      {"Ray", "ray", 2, 2, kLines},
      {"Extended Line", "xline", 2, 2, kLines},
      {"Vertical Line", "vline", 1, 1, kLines},
      {"Rectangle", "rect", 2, 2, kShapes},
      {"Text", "text", 1, 1, kShapes},
      {"Arrow Up", "arrowup", 1, 1, kShapes},
      {"Arrow Down", "arrowdown", 1, 1, kShapes},
      {"Fib Extension", "fibext", 3, 3, kFibonacci},
      {"Fib Time Zones", "fibtime", 2, 2, kFibonacci},
      {"Fib Fan", "fibfan", 2, 2, kFibonacci},
      {"Fib Arcs", "fibarc", 2, 2, kFibonacci},
      {"Andrews' Pitchfork", "fork", 3, 3, kChannels},
      {"Schiff Pitchfork", "schiff", 3, 3, kChannels},
      {"Modified Schiff Pitchfork", "mschiff", 3, 3, kChannels},
      {"Regression Channel", "regr", 2, 2, kChannels},
      {"Path", "path", 0, 0, kPatterns},
      {"Impulse Wave (1-5)", "wave5", 6, 6, kPatterns},
      {"Corrective Wave (ABC)", "waveabc", 4, 4, kPatterns},
      {"XABCD Pattern", "xabcd", 5, 5, kPatterns},
      {"Long Position", "long", 2, 3, kPositions},
      {"Short Position", "short", 2, 3, kPositions},
  }};
  return tools;
}

const std::vector<DrawingToolGroup>& drawingToolGroups() {
  static const std::vector<DrawingToolGroup> groups = {
      {"Lines", {kTrendLine, kRay, kExtendedLine, kHorizontalLine, kHorizontalRay, kVerticalLine}},
      {"Channels & Pitchforks",
       {kParallelChannel, kRegressionChannel, kAndrewsPitchfork, kSchiffPitchfork, kModifiedSchiffPitchfork}},
      {"Fibonacci", {kFibRetracement, kFibExtension, kFibTimeZones, kFibFan, kFibArcs}},
      {"Patterns", {kPath, kImpulseWave, kCorrectiveWave, kXabcdPattern}},
      {"Shapes & Notes", {kRectangle, kTextNote, kArrowUp, kArrowDown}},
      {"Positions", {kLongPosition, kShortPosition}},
  };
  return groups;
}

int drawingToolForKey(std::string_view key) {
  // Linear search; the keys are distinct, so the first match is the only one.
  for (int i = 0; i < kDrawingToolCount; ++i)
    if (key == drawingTools()[static_cast<size_t>(i)].key) return i;
  return -1;
}

std::uint32_t defaultDrawingColour(int type) {
  if (type == kArrowUp) return colourRef(0x089981);
  if (type == kArrowDown) return colourRef(0xF23645);
  return colourRef(0x2962FF);
}

std::uint32_t drawingRgb(int type, std::uint32_t colour) {
  // Zero means no colour chosen. The default is already in 0x00BBGGRR form and is swapped back, so
  // both paths return 0xRRGGBB.
  return colourRef(colour != 0 ? colour : defaultDrawingColour(type));  // the swap is its own inverse
}

std::string clickPrompt(int type, int clicksDone) {
  const auto pick = [clicksDone](std::initializer_list<const char*> prompts) {
    // Negative counts use the first prompt and counts past the end keep the last, so a Path at 7
    // clicks still asks for more points.
    const size_t i = static_cast<size_t>(std::max(0, clicksDone));
    return std::string(i < prompts.size() ? prompts.begin()[i] : prompts.begin()[prompts.size() - 1]);
  };
  switch (type) {
    case kHorizontalLine: return "Click a price level";
    case kHorizontalRay: return "Click the start of the ray";
    case kParallelChannel:
      return pick({"Click the first point of the channel", "Click the second point",
                   "Move to set the channel width, then click"});
    case kFibRetracement: return pick({"Click the start of the move (e.g. swing low)", "Click the end of the move"});
    case kVerticalLine: return "Click a bar";
    case kRectangle: return pick({"Click one corner", "Click the opposite corner"});
    case kTextNote: return "Click where the note goes";
    case kArrowUp: return "Click under a bar (the tip points at the click)";
    case kArrowDown: return "Click above a bar (the tip points at the click)";
    case kFibExtension:
      return pick({"Click the start of the move (A)", "Click the end of the move (B)",
                   "Click the end of the retracement (C)"});
    case kFibTimeZones: return pick({"Click the starting bar (zone 0)", "Click the bar of zone 1 (sets the unit)"});
    case kFibFan:
    case kFibArcs: return pick({"Click the start of the move", "Click the end of the move"});
    case kAndrewsPitchfork:
    case kSchiffPitchfork:
    case kModifiedSchiffPitchfork:
      return pick({"Click the pivot the fork starts from", "Click the next swing", "Click the swing after that"});
    case kRegressionChannel: return pick({"Click the first bar", "Click the last bar"});
    case kPath: return pick({"Click the first point", "Click more points; double-click, Enter or right-click to finish"});
    case kImpulseWave:
      // Wave numbers follow the click count: 3 clicks ask for wave 3, and anything past 5 stays on
      // wave 5.
      return clicksDone <= 0 ? "Click the start (0)" : "Click wave " + std::to_string(std::min(clicksDone, 5));
    case kCorrectiveWave: return pick({"Click the start", "Click wave A", "Click wave B", "Click wave C"});
    case kXabcdPattern: return pick({"Click X", "Click A", "Click B", "Click C", "Click D"});
    case kLongPosition:
    case kShortPosition: return pick({"Click the entry", "Click the target (sets the end time; the stop starts at 1:1)"});
    // Covers the remaining two-click tools: trend line, ray and extended line.
    default: return pick({"Click the first point", "Click the second point"});
  }
}

std::vector<int> shownGroupTools(std::string_view setting) {
  const auto& groups = drawingToolGroups();
  std::vector<int> shown;
  for (size_t g = 0; g < groups.size(); ++g) {
    // Consumes one comma-separated key per group; once the setting runs out, every later group
    // gets an empty key.
    const size_t comma = setting.find(',');
    const std::string_view key = setting.substr(0, comma);
    setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    const int tool = drawingToolForKey(key);
    const bool inGroup = tool >= 0 && drawingTools()[static_cast<size_t>(tool)].group == static_cast<int>(g);
    // A key that is unknown or belongs to another group falls back to the group's first tool. For
    // example, "ray,,rect" gives kRay, kParallelChannel, then kFibRetracement for the Fibonacci
    // group, and first tools for the rest.
    shown.push_back(inGroup ? tool : groups[g].tools.front());
  }
  return shown;
}

std::string groupToolsSetting(const std::vector<int>& shown) {
  std::string text;
  // A comma is written even for an out-of-range entry, whose key is left empty. Later keys keep
  // their group positions, and the empty key reads back as the group's first tool.
  for (size_t g = 0; g < shown.size(); ++g) {
    if (g) text += ',';
    if (shown[g] >= 0 && shown[g] < kDrawingToolCount) text += drawingTools()[static_cast<size_t>(shown[g])].key;
  }
  return text;
}

}  // namespace pv
