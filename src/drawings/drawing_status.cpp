/*
 * Builds the drawing row's one-line status text from a DrawingRowState, checking cases in a fixed
 * priority: a tool being placed, then a just-dropped oldest drawing, then a selection, then the
 * drawing count.
 */
#include "drawings/drawing_status.h"

#include "drawings/drawing.h"
#include "drawings/drawing_tools.h"

namespace pv {
namespace {

constexpr const char* kDot = "   \xC2\xB7   ";

std::string toolName(int type) {
  // An out-of-range type gives an empty name instead of indexing past the tool table.
  return type >= 0 && type < kDrawingToolCount ? drawingTools()[static_cast<size_t>(type)].name : "";
}

}  // namespace

std::string drawingRowStatus(const DrawingRowState& state) {
  if (state.activeTool >= 0) {
    // Comparing blocks only the placing prompt; with no active tool, a selection or the count
    // still shows.
    if (state.comparing) return "Drawings are not available while comparing symbols";
    return toolName(state.activeTool) + ": " + clickPrompt(state.activeTool, state.clicksDone) + kDot + "Esc to cancel";
  }
  if (state.droppedOldest)
    return "The oldest drawing was removed to make room: a symbol keeps at most " + std::to_string(kMaxDrawings) +
           " drawings";
  if (state.selectedType >= 0)
    return toolName(state.selectedType) + " selected" + kDot + "drag to move, drag a handle to reshape" + kDot +
           "Del to delete" + kDot + "Ctrl+Z to undo";
  if (state.count == 0) return {};
  std::string text = std::to_string(state.count) + (state.count == 1 ? " drawing" : " drawings");
  if (state.hidden) text += " (hidden)";
  return text;
}

}  // namespace pv
