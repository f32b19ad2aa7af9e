#pragma once
#include <cstddef>
#include <string>

namespace pv {

// What the drawing row's status text depends on.
struct DrawingRowState {
  int activeTool = -1;
  int clicksDone = 0;
  bool comparing = false;  // comparison symbols are shown: no drawings
  int selectedType = -1;   // the selected drawing's type, -1 for none
  std::size_t count = 0;
  bool hidden = false;
  bool droppedOldest = false;  // the last addition pushed out the oldest drawing; shown once
};

// UTF-8.
std::string drawingRowStatus(const DrawingRowState& state);

}  // namespace pv
