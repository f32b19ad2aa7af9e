/*
 * Draws the path, wave and XABCD pattern tools. patternShapes maps all points to plot coordinates
 * once and hands them to the per-type drawer. Each drawer strokes the polyline through the points
 * and labels points with pointLabel, which places each label above or below. The XABCD drawer also
 * fills two triangles and marks leg ratios on its connectors.
 */
#include "drawings/drawing_tools.h"
#include "drawings/shape_kit.h"

#include <cmath>

namespace pv::shapes {
namespace {

// A label goes above a point that stands above the middle of its neighbours on screen.
void pointLabel(const Kit& kit, const std::vector<PlotPoint>& at, size_t i, const char* text) {
  double neighbours = 0;
  int count = 0;
  if (i > 0) neighbours += at[i - 1].y, ++count;
  if (i + 1 < at.size()) neighbours += at[i + 1].y, ++count;
  // A point at y 100 between neighbours at 150 and 130 (average 140) gets its label above; a lone
  // point with no neighbours gets it below.
  const bool above = count > 0 && at[i].y < neighbours / count;
  const double gap = 5 * kit.s;
  kit.label(text, {at[i].x, above ? at[i].y - gap : at[i].y + gap}, kit.rgb, LabelFont::kBold, LabelAlign::kCentre,
            above ? LabelAlign::kEnd : LabelAlign::kStart);
}

void pathShapes(const Kit& kit, const std::vector<PlotPoint>& at) {
  kit.stroke(at, 2, kit.rgb);
  const PlotPoint tip = at.back();
  // Walks back from the second-to-last point to find one not on the tip, which gives the arrow's
  // direction. If every point coincides with the tip, no arrowhead is drawn.
  for (size_t i = at.size() - 1; i-- > 0;) {
    const double dx = tip.x - at[i].x, dy = tip.y - at[i].y, length = std::hypot(dx, dy);
    if (length == 0) continue;
    const double ux = dx / length, uy = dy / length, back = 11 * kit.s, half = 5 * kit.s;
    const PlotPoint base{tip.x - ux * back, tip.y - uy * back};
    // The arrowhead is a triangle with its tip on the last point and its base 11 kit.s back,
    // reaching 5 kit.s to each side.
    kit.fill({tip, {base.x - uy * half, base.y + ux * half}, {base.x + uy * half, base.y - ux * half}}, kit.rgb, 255,
             true);
    return;
  }
}

void xabcdShapes(const Kit& kit, const std::vector<PlotPoint>& at) {
  static const char* const kNames[] = {"X", "A", "B", "C", "D"};
  const auto& p = kit.drawing.points;
  if (at.size() >= 3) kit.fill({at[0], at[1], at[2]}, kit.rgb, 36);
  if (at.size() >= 5) kit.fill({at[2], at[3], at[4]}, kit.rgb, 36);
  kit.stroke(at, 2, kit.rgb);
  const auto leg = [&](size_t from, size_t to) { return std::fabs(p[to].price - p[from].price); };
  // Each connector with the ratio of the legs it spans: AB/XA, BC/AB, CD/BC, AD/XA.
  const struct {
    size_t from, to, legFrom, legTo, baseFrom, baseTo;
  } connectors[] = {{0, 2, 0, 1, 1, 2}, {1, 3, 1, 2, 2, 3}, {2, 4, 2, 3, 3, 4}, {0, 4, 0, 1, 1, 4}};
  // For X at 100, A at 200 and B at 138.2, the first connector, X to B, is labelled 61.8 / 100 =
  // 0.618.
  for (const auto& c : connectors) {
    // Connectors whose end point is not placed yet are left out, so a pattern in progress shows
    // only what its points allow.
    if (c.to >= at.size()) continue;
    kit.stroke({at[c.from], at[c.to]}, 1, kit.rgb, true);
    const double divisor = leg(c.legFrom, c.legTo);
    // A zero-length divisor leg skips the ratio label but keeps the connector.
    if (divisor != 0)
      kit.label(formatted("%.3f", leg(c.baseFrom, c.baseTo) / divisor), middle(at[c.from], at[c.to]), kit.rgb,
                LabelFont::kRegular, LabelAlign::kCentre, LabelAlign::kCentre);
  }
  for (size_t i = 0; i < at.size() && i < 5; ++i) pointLabel(kit, at, i, kNames[i]);
}

}  // namespace

void patternShapes(const Kit& kit) {
  const std::vector<PlotPoint> at = kit.points();
  switch (kit.drawing.type) {
    case kPath: pathShapes(kit, at); break;
    case kImpulseWave: {
      static const char* const kNames[] = {"", "1", "2", "3", "4", "5"};
      kit.stroke(at, 2, kit.rgb);
      for (size_t i = 1; i < at.size() && i < 6; ++i) pointLabel(kit, at, i, kNames[i]);
      break;
    }
    case kCorrectiveWave: {
      static const char* const kNames[] = {"", "A", "B", "C"};
      kit.stroke(at, 2, kit.rgb);
      for (size_t i = 1; i < at.size() && i < 4; ++i) pointLabel(kit, at, i, kNames[i]);
      break;
    }
    default: xabcdShapes(kit, at); break;
  }
}

}  // namespace pv::shapes
