/*
 * Turns a drawing into screen primitives: strokes, fills, arcs and labels, collected in a
 * DrawingShapes shared by painting, printing and hit-testing. drawingShapes builds a shapes::Kit
 * holding the drawing, plot, texts, output and resolved colour, and passes it to one builder per
 * tool family. Kit's helpers append to that output, and stroke widths are multiplied by the plot's
 * scale. placingShapes shows a drawing still being placed as a thin polyline through its points.
 */
#include "drawings/drawing_shapes.h"

#include "drawings/drawing_tools.h"
#include "drawings/shape_kit.h"

#include <cmath>
#include <cstdio>

namespace pv {
namespace shapes {

std::vector<PlotPoint> Kit::points() const {
  std::vector<PlotPoint> all;
  for (const ChartPoint& p : drawing.points) all.push_back(plot.at(p));
  return all;
}

void Kit::stroke(std::vector<PlotPoint> line, double width, std::uint32_t colour, bool dashed) const {
  // Only pen widths are scaled here; the points are already in scaled pixels.
  out.strokes.push_back({std::move(line), width * s, colour, dashed});
}

void Kit::fill(std::vector<PlotPoint> polygon, std::uint32_t colour, int alpha, bool solid) const {
  out.fills.push_back({std::move(polygon), colour, alpha, solid});
}

void Kit::label(std::string text, PlotPoint anchor, std::uint32_t colour, LabelFont font, LabelAlign horizontal,
                LabelAlign vertical) const {
  out.labels.push_back({std::move(text), anchor, colour, font, horizontal, vertical});
}

PlotPoint beyond(PlotPoint a, PlotPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  // With a zero-length segment there is no direction, so b itself is returned. Example: a (0,0)
  // and b (3,4) give b + (0.6, 0.8) × kExtended.
  if (length == 0) return b;
  return {b.x + dx / length * kExtended, b.y + dy / length * kExtended};
}

PlotPoint middle(PlotPoint a, PlotPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

std::string formatted(const char* format, double value) {
  char buffer[64];
  // snprintf truncates the text to 63 characters.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

namespace {

void arrowShapes(const Kit& kit, bool up) {
  const PlotPoint tip = kit.point(0);
  // dir is +1 for an up arrow because screen y grows downwards, so the shaft is drawn under the
  // tip.
  const double s = kit.s, dir = up ? 1 : -1;  // up: the arrow hangs below its tip
  const double head = 9 * s, halfHead = 7 * s, halfShaft = 3 * s, length = 22 * s;
  // A seven-corner outline: tip, the head's right barb, the shaft's right side, its left side,
  // then the head's left barb.
  kit.fill({tip,
            {tip.x + halfHead, tip.y + dir * head},
            {tip.x + halfShaft, tip.y + dir * head},
            {tip.x + halfShaft, tip.y + dir * length},
            {tip.x - halfShaft, tip.y + dir * length},
            {tip.x - halfShaft, tip.y + dir * head},
            {tip.x - halfHead, tip.y + dir * head}},
           kit.rgb, 255, true);
}

}  // namespace

void lineShapes(const Kit& kit) {
  const DrawingPlot& plot = kit.plot;
  const PlotPoint p0 = kit.point(0);
  // A drawing with one point uses it for both ends.
  const PlotPoint p1 = kit.drawing.points.size() > 1 ? kit.point(1) : p0;
  switch (kit.drawing.type) {
    case kTrendLine: kit.stroke({p0, p1}, 2, kit.rgb); break;
    case kRay: kit.stroke({p0, beyond(p0, p1)}, 2, kit.rgb); break;
    case kExtendedLine: kit.stroke({beyond(p1, p0), beyond(p0, p1)}, 2, kit.rgb); break;
    case kHorizontalLine:
      // Reaches 20 px past both sides of the plot.
      kit.stroke({{plot.left - 20 * kit.s, p0.y}, {plot.right + 20 * kit.s, p0.y}}, 1.5, kit.rgb);
      break;
    case kHorizontalRay:
      // A ray that starts right of the plot has nothing to show.
      if (p0.x <= plot.right) kit.stroke({p0, {plot.right, p0.y}}, 1.5, kit.rgb);
      break;
    case kVerticalLine:
      kit.stroke({{p0.x, plot.top}, {p0.x, plot.bottom}}, 1.5, kit.rgb);
      // The time label appears only when barTime is supplied; it is centred on the line with its
      // bottom 2 px above the pane's bottom.
      if (kit.texts.barTime)
        kit.label(kit.texts.barTime(kit.drawing.points[0].time), {p0.x, plot.bottom - 2 * kit.s}, kit.rgb,
                  LabelFont::kRegular, LabelAlign::kCentre, LabelAlign::kEnd);
      break;
    case kRectangle: {
      // p0 and p1 are opposite corners; the outline ends back at p0 to close itself.
      const std::vector<PlotPoint> box = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
      kit.fill(box, kit.rgb, 40, true);
      kit.stroke({p0, {p1.x, p0.y}, p1, {p0.x, p1.y}, p0}, 1.5, kit.rgb);
      break;
    }
    case kTextNote:
      // An empty note shows the placeholder "Text".
      kit.label(kit.drawing.text.empty() ? "Text" : kit.drawing.text, p0, kit.rgb, LabelFont::kLarge,
                LabelAlign::kStart, LabelAlign::kCentre);
      break;
    case kArrowUp: arrowShapes(kit, true); break;
    case kArrowDown: arrowShapes(kit, false); break;
    default: break;
  }
}

void channelShapes(const Kit& kit) {
  const ChartPoint a = kit.drawing.points[0];
  const ChartPoint b = kit.drawing.points.size() > 1 ? kit.drawing.points[1] : a;
  const double offset = kit.drawing.value1;
  const PlotPoint p0 = kit.plot.at(a), p1 = kit.plot.at(b);
  // The second line is the first one shifted by value1 in price; the dashed middle line uses half
  // of it. Example: an offset of 4 puts the middle line at +2.
  const PlotPoint q0 = kit.plot.at({a.time, a.price + offset}), q1 = kit.plot.at({b.time, b.price + offset});
  kit.fill({p0, p1, q1, q0}, kit.rgb, 40, true);
  kit.stroke({p0, p1}, 2, kit.rgb);
  kit.stroke({q0, q1}, 2, kit.rgb);
  kit.stroke({kit.plot.at({a.time, a.price + offset / 2}), kit.plot.at({b.time, b.price + offset / 2})}, 1, kit.rgb,
             true);
}

}  // namespace shapes

DrawingShapes drawingShapes(const Drawing& drawing, const DrawingPlot& plot, const DrawingTexts& texts) {
  DrawingShapes out;
  // A drawing with no points or an unknown type gives empty shapes.
  if (drawing.points.empty() || drawing.type < 0 || drawing.type >= kDrawingToolCount) return out;
  const shapes::Kit kit{drawing, plot, texts, out, drawingRgb(drawing.type, drawing.colour), plot.scale};
  switch (drawing.type) {
    case kParallelChannel: shapes::channelShapes(kit); break;
    case kFibRetracement:
    case kFibExtension:
    case kFibTimeZones:
    case kFibFan:
    case kFibArcs: shapes::fibonacciShapes(kit); break;
    case kAndrewsPitchfork:
    case kSchiffPitchfork:
    case kModifiedSchiffPitchfork: shapes::pitchforkShapes(kit); break;
    case kRegressionChannel: shapes::regressionShapes(kit); break;
    case kPath:
    case kImpulseWave:
    case kCorrectiveWave:
    case kXabcdPattern: shapes::patternShapes(kit); break;
    case kLongPosition:
    case kShortPosition: shapes::positionShapes(kit); break;
    default: shapes::lineShapes(kit); break;
  }
  return out;
}

DrawingShapes placingShapes(const Drawing& drawing, const DrawingPlot& plot, const DrawingTexts& texts) {
  const int type = drawing.type;
  const bool growsVisibly = type == kImpulseWave || type == kCorrectiveWave || type == kXabcdPattern;
  // An unknown type needs 0 points, so it never counts as complete.
  const int needed = type >= 0 && type < kDrawingToolCount ? drawingTools()[static_cast<size_t>(type)].points : 0;
  const bool complete = needed > 0 && drawing.points.size() >= static_cast<size_t>(needed);
  if (growsVisibly || complete) return drawingShapes(drawing, plot, texts);
  DrawingShapes out;
  const shapes::Kit kit{drawing, plot, texts, out, drawingRgb(type, drawing.colour), plot.scale};
  // The polyline includes the preview point.
  kit.stroke(kit.points(), 1.5, kit.rgb);
  return out;
}

}  // namespace pv
