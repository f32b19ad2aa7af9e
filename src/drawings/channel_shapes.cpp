/*
 * Draws the channel-like drawings through a Kit: the pitchfork variants from three points, and the
 * regression channel from a line fitted by regressionLine. Each falls back to a plain stroke
 * through the points when its geometry gives nothing to draw.
 */
#include "drawings/drawing_tools.h"
#include "drawings/regression_line.h"
#include "drawings/shape_kit.h"

namespace pv::shapes {

void pitchforkShapes(const Kit& kit) {
  // With fewer than three points nothing is drawn.
  if (kit.drawing.points.size() < 3) return;
  const PlotPoint p0 = kit.point(0), p1 = kit.point(1), p2 = kit.point(2);
  PlotPoint origin = p0;
  // Schiff moves the origin to p0's time at the halfway price of p0 and p1. Modified Schiff uses
  // the midpoint of p0 and p1. Other types keep p0.
  if (kit.drawing.type == kSchiffPitchfork) origin = {p0.x, (p0.y + p1.y) / 2};
  if (kit.drawing.type == kModifiedSchiffPitchfork) origin = middle(p0, p1);
  const PlotPoint centre = middle(p1, p2);
  // When the origin equals the centre the median line has no direction, so only the three points
  // are joined.
  if (origin == centre) {
    kit.stroke({p0, p1, p2}, 1.5, kit.rgb);
    return;
  }
  const PlotPoint far = beyond(origin, centre);
  // The tines use the same shift as the median's extension, starting from p1 and from p2, so all
  // three lines run parallel.
  const PlotPoint shift{far.x - centre.x, far.y - centre.y};
  const PlotPoint tine1{p1.x + shift.x, p1.y + shift.y}, tine2{p2.x + shift.x, p2.y + shift.y};
  kit.fill({p1, p2, tine2, tine1}, kit.rgb, 28);
  kit.stroke({origin, far}, 2, kit.rgb);
  kit.stroke({p1, p2}, 1.5, kit.rgb);
  kit.stroke({p1, tine1}, 1.5, kit.rgb);
  kit.stroke({p2, tine2}, 1.5, kit.rgb);
  // The Schiff variants add a thin extra stroke from the clicked p0 to the moved origin.
  if (kit.drawing.type != kAndrewsPitchfork) kit.stroke({p0, origin}, 1, kit.rgb, true);
}

void regressionShapes(const Kit& kit) {
  const std::optional<RegressionLine> line = regressionLine(kit.drawing, kit.plot);
  if (!line) {
    kit.stroke(kit.points(), 1.5, kit.rgb);
    return;
  }
  // value2 counts standard deviations on each side; for example, 2 × sd 1.5 gives 3 price units
  // above and below the line.
  const double width = kit.drawing.value2 * line->sd;
  // first and last are bar positions, turned into screen x here.
  const double x0 = kit.plot.xOfPosition(static_cast<double>(line->first));
  const double x1 = kit.plot.xOfPosition(static_cast<double>(line->last));
  const auto at = [&](double x, double price) { return PlotPoint{x, kit.plot.y(price)}; };
  kit.fill(
      {at(x0, line->start + width), at(x1, line->end + width), at(x1, line->end - width), at(x0, line->start - width)},
      kit.rgb, 30);
  kit.stroke({at(x0, line->start), at(x1, line->end)}, 1.5, kit.rgb);
  kit.stroke({at(x0, line->start + width), at(x1, line->end + width)}, 1.5, kit.rgb);
  kit.stroke({at(x0, line->start - width), at(x1, line->end - width)}, 1.5, kit.rgb);
}

}  // namespace pv::shapes
