#pragma once
#include "drawings/drawing.h"
#include "drawings/drawing_plot.h"
#include "drawings/drawing_shapes.h"

#include <functional>
#include <string>
#include <vector>

namespace pv {

// What a press can grab. kBody moves the whole drawing; the others are handles.
enum HandleKind : int {
  kNoHit = 0,
  kBody = 1,
  kPointHandle = 2,   // the point follows the mouse
  kPriceHandle = 3,   // only the point's price
  kTimeHandle = 4,    // only the point's time
  kWidthHandle = 5,   // the Parallel Channel's offset
  kCornerHandle = 6,  // a rectangle corner: the point's time and the other point's price
};

struct DrawingHandle {
  PlotPoint at;
  int kind = kPointHandle;
  std::size_t point = 0;
};

struct DrawingHit {
  int drawing = -1;
  int kind = kNoHit;
  std::size_t point = 0;
};

struct LabelSize {
  double width = 0, height = 0;
};
// The painter's font metrics for a label (all its lines).
using MeasureLabel = std::function<LabelSize(const std::string& text, LabelFont font)>;

std::vector<DrawingHandle> drawingHandles(const Drawing& drawing, const DrawingPlot& plot);

// True when (x, y) lies within `reach` of the shapes' lines, arcs and label boxes, or inside a solid fill.
bool shapesHit(const DrawingShapes& shapes, double x, double y, double reach, const MeasureLabel& measure);

// The drawing under the mouse: the selected one first, then the newest to the oldest; handles
// (within 7 px at the view's scale) before bodies (within 5 px).
DrawingHit hitTest(const std::vector<Drawing>& drawings, int selected, double x, double y, const DrawingPlot& plot,
                   const DrawingTexts& texts, const MeasureLabel& measure);

}  // namespace pv
