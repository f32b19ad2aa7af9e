/*
 * Keeps a stored drawing within the shape its tool expects, and detects drawings whose points all
 * coincide.
 */
#include "drawings/drawing.h"

#include "drawings/drawing_tools.h"
#include "model/text_utils.h"

namespace pv {

void normalizeDrawing(Drawing& d) {
  // Guarantees a last point exists for the resize below to repeat.
  if (d.points.empty()) d.points.push_back({});
  const bool known = d.type >= 0 && d.type < kDrawingToolCount;
  const int fixed = known ? drawingTools()[static_cast<size_t>(d.type)].points : 0;
  // Tools with a fixed point count are padded with copies of the last point or cut to size; free
  // paths are only capped.
  if (fixed > 0) d.points.resize(static_cast<size_t>(fixed), d.points.back());
  else if (d.points.size() > kMaxDrawingPoints) d.points.resize(kMaxDrawingPoints);
  // Target and stop end at the same time.
  if ((d.type == kLongPosition || d.type == kShortPosition) && d.points.size() == 3) d.points[2].time = d.points[1].time;
  // The negated test also replaces NaN, since NaN > 0 is false.
  if (d.type == kRegressionChannel && !(d.value2 > 0)) d.value2 = 2;
  // Cuts at a UTF-8 boundary at or below the byte limit, so no character is split.
  if (d.text.size() > kMaxNoteBytes) d.text.resize(utf8Prefix(d.text, kMaxNoteBytes).size());
}

bool allPointsSame(const Drawing& d) {
  if (d.points.size() < 2) return false;
  for (const ChartPoint& p : d.points)
    if (!(p == d.points.front())) return false;
  return true;
}

}  // namespace pv
