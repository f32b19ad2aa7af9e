/*
 * Finds which drawing lies under a screen point, and which part of it. hitTest visits the selected
 * drawing first and then the others from last to first. For each one it tries the handle squares
 * from drawingHandles before the body. The body's shapes come from drawingShapes and are matched
 * by shapesHit against strokes, arcs, solid fills and measured label boxes. Every reach is a pixel
 * count multiplied by the plot's scale.
 */
#include "drawings/drawing_hits.h"

#include "drawings/drawing_tools.h"
#include "drawings/regression_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {
namespace {

// Half the side of the square that grabs a handle.
constexpr double kHandleReach = 7;
constexpr double kBodyReach = 5;
// How far a horizontal line's handle is kept from the plot's left and right edges.
constexpr double kHandleInset = 12;

// Projects p onto a→b with t clamped to [0, 1]; a zero-length segment gives t = 0, so it measures
// to a. Example: a (0,0), b (10,0), p (15,3): t = 1.5 is clamped to 1, so the distance is hypot(5,
// 3) ≈ 5.83.
double segmentDistance(PlotPoint p, PlotPoint a, PlotPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd ray casting: each edge that straddles p's height and crosses the rightward ray from p
// flips `inside`. The division runs only for straddling edges, so b.y - a.y is never zero there.
// The polygon must be non-empty, because size() - 1 is the wrap-around start.
bool insidePolygon(PlotPoint p, const std::vector<PlotPoint>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PlotPoint a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool nearArc(PlotPoint p, const ShapeArc& arc, double reach) {
  // Screen y is flipped so that angles run counter-clockwise as shown, matching ShapeArc.
  const double dx = p.x - arc.centre.x, dy = arc.centre.y - p.y;  // screen y grows downwards
  if (std::fabs(std::hypot(dx, dy) - arc.radius) > reach) return false;
  double angle = std::atan2(dy, dx) * 180 / std::numbers::pi - arc.startAngle;
  // Adding 720 before fmod brings angles down to -720 into [0, 360). Example: startAngle 350 and a
  // point at 10°: 10 - 350 = -340, then +720 = 380, then fmod gives 20, which is inside a span of
  // 20 or more.
  angle = std::fmod(angle + 720, 360);
  // The second test lets a point near the centre of an arc whose radius is within reach hit
  // whatever its angle.
  return angle <= arc.spanAngle || std::hypot(dx, dy) <= reach;
}

// kStart puts the box's left or top edge on the anchor, kCentre centres the box on it, and kEnd
// puts its right or bottom edge there.
double alignedStart(double anchor, double size, LabelAlign align) {
  if (align == LabelAlign::kCentre) return anchor - size / 2;
  return align == LabelAlign::kEnd ? anchor - size : anchor;
}

bool nearLabel(PlotPoint p, const ShapeLabel& label, double reach, const MeasureLabel& measure) {
  // Without a measure function, labels never hit.
  if (!measure) return false;
  const LabelSize size = measure(label.text, label.font);
  const double left = alignedStart(label.anchor.x, size.width, label.horizontal);
  const double top = alignedStart(label.anchor.y, size.height, label.vertical);
  return p.x >= left - reach && p.x <= left + size.width + reach && p.y >= top - reach &&
         p.y <= top + size.height + reach;
}

// Uses a square test; the first handle in drawingHandles' order wins. The caller has already set
// hit.drawing.
bool handleHit(const Drawing& d, const DrawingPlot& plot, double x, double y, DrawingHit& hit) {
  const double reach = kHandleReach * plot.scale;
  for (const DrawingHandle& h : drawingHandles(d, plot)) {
    if (std::fabs(h.at.x - x) <= reach && std::fabs(h.at.y - y) <= reach) {
      hit.kind = h.kind;
      hit.point = h.point;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<DrawingHandle> drawingHandles(const Drawing& d, const DrawingPlot& plot) {
  std::vector<DrawingHandle> handles;
  if (d.points.empty()) return handles;
  // Indexes past the last point are clamped to it, so a drawing with fewer points than its type
  // uses repeats its last point.
  const auto at = [&](size_t i) { return plot.at(d.points[std::min(i, d.points.size() - 1)]); };
  const double s = plot.scale;
  switch (d.type) {
    case kHorizontalLine: {
      // The inset is capped at half the plot's width so that the clamp's low bound never exceeds
      // its high bound. Example: plot 0..100 at scale 1 with the point at x = -40 puts the handle
      // at x = 12.
      const double inset = std::min(kHandleInset * s, (plot.right - plot.left) / 2);
      handles.push_back({{std::clamp(at(0).x, plot.left + inset, plot.right - inset), at(0).y}, kPointHandle, 0});
      break;
    }
    // A vertical line's handle sits halfway down the pane and moves only its time.
    case kVerticalLine: handles.push_back({{at(0).x, (plot.top + plot.bottom) / 2}, kTimeHandle, 0}); break;
    case kParallelChannel:
      for (size_t i = 0; i < 2; ++i) handles.push_back({at(i), kPointHandle, i});
      for (size_t i = 0; i < 2; ++i) {
        const ChartPoint p = d.points[std::min(i, d.points.size() - 1)];
        // Width handles sit above or below each point, shifted by the channel's price offset
        // value1.
        handles.push_back({plot.at({p.time, p.price + d.value1}), kWidthHandle, i});
      }
      break;
    case kRectangle:
      handles.push_back({at(0), kPointHandle, 0});
      handles.push_back({at(1), kPointHandle, 1});
      // Each corner takes one point's x and the other point's y, matching kCornerHandle's rule.
      handles.push_back({{at(0).x, at(1).y}, kCornerHandle, 0});
      handles.push_back({{at(1).x, at(0).y}, kCornerHandle, 1});
      break;
    case kRegressionChannel:
      if (const auto line = regressionLine(d, plot)) {
        // firstPoint tells which stored point is the fitted line's earlier end, so the later end
        // belongs to the other index.
        const size_t other = 1 - line->firstPoint;
        handles.push_back(
            {{plot.xOfPosition(static_cast<double>(line->first)), plot.y(line->start)}, kTimeHandle, line->firstPoint});
        handles.push_back({{plot.xOfPosition(static_cast<double>(line->last)), plot.y(line->end)}, kTimeHandle, other});
      } else {
        // When regressionLine gives nothing, the handles sit on the stored points themselves.
        for (size_t i = 0; i < d.points.size(); ++i) handles.push_back({at(i), kTimeHandle, i});
      }
      break;
    case kLongPosition:
    case kShortPosition:
      handles.push_back({at(0), kPointHandle, 0});
      // Point 0 is the entry. This handle sits at point 1's time on the entry's price and moves
      // only that time, while points 1 and 2 move only in price.
      handles.push_back({{at(1).x, at(0).y}, kTimeHandle, 1});
      handles.push_back({at(1), kPriceHandle, 1});
      handles.push_back({at(2), kPriceHandle, 2});
      break;
    default:
      for (size_t i = 0; i < d.points.size(); ++i) handles.push_back({at(i), kPointHandle, i});
      break;
  }
  return handles;
}

bool shapesHit(const DrawingShapes& shapes, double x, double y, double reach, const MeasureLabel& measure) {
  const PlotPoint p{x, y};
  for (const ShapeStroke& stroke : shapes.strokes) {
    for (size_t i = 0; i < stroke.points.size(); ++i) {
      // The last point pairs with itself, so a one-point stroke is still tested as a dot.
      const PlotPoint b = stroke.points[i + 1 < stroke.points.size() ? i + 1 : i];
      // The reach is widened by half the pen width, so thick lines are easier to grab.
      if (segmentDistance(p, stroke.points[i], b) <= reach + stroke.width / 2) return true;
    }
  }
  for (const ShapeArc& arc : shapes.arcs)
    if (nearArc(p, arc, reach)) return true;
  for (const ShapeFill& fill : shapes.fills)
    if (fill.solid && fill.polygon.size() >= 3 && insidePolygon(p, fill.polygon)) return true;
  for (const ShapeLabel& label : shapes.labels)
    if (nearLabel(p, label, reach, measure)) return true;
  return false;
}

DrawingHit hitTest(const std::vector<Drawing>& drawings, int selected, double x, double y, const DrawingPlot& plot,
                   const DrawingTexts& texts, const MeasureLabel& measure) {
  std::vector<int> order;
  const int count = static_cast<int>(drawings.size());
  // A selected index outside the list is ignored. Example: three drawings with 0 selected give the
  // order 0, 2, 1.
  if (selected >= 0 && selected < count) order.push_back(selected);
  for (int i = count - 1; i >= 0; --i)
    if (i != selected) order.push_back(i);
  for (const int i : order) {
    DrawingHit hit{i};
    if (handleHit(drawings[static_cast<size_t>(i)], plot, x, y, hit)) return hit;
    // The shapes are rebuilt for each candidate, only after its handles have missed.
    const DrawingShapes shapes = drawingShapes(drawings[static_cast<size_t>(i)], plot, texts);
    if (shapesHit(shapes, x, y, kBodyReach * plot.scale, measure)) return {i, kBody, 0};
  }
  // drawing -1 and kNoHit mean nothing was hit.
  return {};
}

}  // namespace pv
