#pragma once
#include "drawings/drawing.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_plot.h"

#include <cstddef>

namespace pv {

class DrawingList;

// Moving or reshaping one drawing with the mouse. The list keeps the drawing as it was until the
// drag ends; meanwhile the view paints current() in its place.
class DrawingDrag {
 public:
  bool active() const { return m_index >= 0; }
  int index() const { return m_index; }
  // True once the mouse went beyond the threshold and the drawing follows it.
  bool moving() const { return m_moving; }
  const Drawing& current() const { return m_current; }

  // A press at (x, y) that hit `hit` on `drawing`, which is the list's drawing hit.drawing.
  void begin(const Drawing& drawing, const DrawingHit& hit, double x, double y);
  // True when the drawing changed shape or place.
  bool dragTo(double x, double y, const DrawingPlot& plot, bool magnet);
  // Stores the result with the drawing from before in the undo list; true when it changed (save).
  bool end(DrawingList& list);
  // Esc: the list never saw the drag.
  void cancel();

 private:
  void moveBody(double x, double y, const DrawingPlot& plot);

  int m_index = -1;
  DrawingHit m_hit;
  double m_pressX = 0, m_pressY = 0;
  bool m_moving = false;
  Drawing m_before;
  Drawing m_current;
};

}  // namespace pv
