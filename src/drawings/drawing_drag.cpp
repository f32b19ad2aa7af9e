/*
 * Runs one mouse drag on a drawing. begin keeps two copies: an untouched before copy and the
 * current copy the view paints. dragTo reshapes current according to the kind of handle that was
 * hit. end hands both copies to the list's undo and clears the drag state, while cancel drops it.
 * Calls go begin, then any number of dragTo, then end or cancel; dragTo returns false and end
 * changes nothing while no drag is active.
 */
#include "drawings/drawing_drag.h"

#include "drawings/drawing_list.h"

#include <cmath>

namespace pv {
namespace {

// How far, in unscaled pixels, a press may wander before it counts as a drag.
constexpr double kDragThreshold = 3;

// Prices far beyond the axis overflow on their way through the screen; such a move is not taken,
// since the stored text could not hold its result.
bool storable(const Drawing& d) {
  // A non-finite value1 is refused just like a non-finite price.
  for (const ChartPoint& p : d.points)
    if (!std::isfinite(p.price)) return false;
  return std::isfinite(d.value1);
}

}  // namespace

void DrawingDrag::begin(const Drawing& drawing, const DrawingHit& hit, double x, double y) {
  m_index = hit.drawing;
  m_hit = hit;
  m_pressX = x;
  m_pressY = y;
  m_moving = false;
  m_before = drawing;
  m_current = drawing;
}

void DrawingDrag::moveBody(double x, double y, const DrawingPlot& plot) {
  // Time moves in whole bars: 25 px over 10 px slots gives round(2.5), which is 3 bars.
  const double bars = plot.slotWidth > 0 ? std::round((x - m_pressX) / plot.slotWidth) : 0;
  const double dy = y - m_pressY;
  for (size_t i = 0; i < m_before.points.size(); ++i) {
    const ChartPoint from = m_before.points[i];
    // Each point moves from its before position, not from its last one, so rounding errors never
    // add up across moves.
    m_current.points[i] = {plot.timeAt(plot.positionOf(from.time) + bars), plot.price(plot.y(from.price) + dy)};
  }
}

bool DrawingDrag::dragTo(double x, double y, const DrawingPlot& plot, bool magnet) {
  if (!active()) return false;
  const double threshold = kDragThreshold * plot.scale;
  // Once moving, the threshold no longer applies, so bringing the mouse back near the press point
  // still moves the drawing.
  if (!m_moving && std::fabs(x - m_pressX) <= threshold && std::fabs(y - m_pressY) <= threshold) return false;
  m_moving = true;
  const Drawing previous = m_current;
  const size_t i = m_hit.point;
  const bool hasPoint = i < m_current.points.size();
  switch (m_hit.kind) {
    case kBody: moveBody(x, y, plot); break;
    case kPointHandle:
      if (hasPoint) m_current.points[i] = plot.toChartPoint(x, y, magnet);
      break;
    case kPriceHandle:
      if (hasPoint) m_current.points[i].price = plot.toChartPoint(x, y, magnet).price;
      break;
    case kTimeHandle:
      // A time handle ignores the magnet and takes the raw time.
      if (hasPoint) m_current.points[i].time = plot.toChartPoint(x, y, false).time;
      break;
    case kWidthHandle:
      if (m_current.points.size() >= 2)
        m_current.value1 = plot.channelOffset(m_current.points[0], m_current.points[1], x, y);
      break;
    case kCornerHandle:
      if (hasPoint && m_current.points.size() == 2) {
        const ChartPoint mouse = plot.toChartPoint(x, y, magnet);
        m_current.points[i].time = mouse.time;
        // The two points act as opposite corners. With two points and a valid i, 1 - i is the
        // other point.
        m_current.points[1 - i].price = mouse.price;
      }
      break;
    default: break;
  }
  normalizeDrawing(m_current);
  // Rolls back to the last good shape of this drag, not to the shape from before it.
  if (!storable(m_current)) m_current = previous;
  // True only when this move changed something.
  return !(m_current == previous);
}

bool DrawingDrag::end(DrawingList& list) {
  const bool changed = active() && !(m_current == m_before);
  // The list receives both the new shape and the old one, so the change can be undone.
  if (changed) list.changed(static_cast<size_t>(m_index), m_current, m_before);
  // cancel resets the index, so active() is false after end.
  cancel();
  return changed;
}

void DrawingDrag::cancel() {
  // m_before and m_current stay as they were; only the index, the moving flag and the hit are
  // cleared.
  m_index = -1;
  m_moving = false;
  m_hit = {};
}

}  // namespace pv
