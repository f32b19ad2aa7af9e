#pragma once
#include "drawings/drawing.h"
#include "drawings/drawing_plot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pv {

// The fonts of the chart's FontSet that drawing labels use.
enum class LabelFont { kRegular, kBold, kLarge };  // 11 px, bold 11.5 px, 14 px
enum class LabelAlign { kStart, kCentre, kEnd };   // of the text's box against its anchor

// What a drawing is made of on screen, in the plot's pixels at the view's scale (pen widths too),
// so that the painter and the printer draw the same thing and hit-testing measures it.
struct ShapeStroke {
  std::vector<PlotPoint> points;  // a polyline
  double width = 1;
  std::uint32_t rgb = 0;
  bool dashed = false;
};

struct ShapeFill {
  std::vector<PlotPoint> polygon;
  std::uint32_t rgb = 0;
  int alpha = 255;
  bool solid = false;  // a press inside it hits the drawing (boxes and zones, not open-ended fans)
};

// Part of a circle; angles in degrees counter-clockwise from 3 o'clock as the screen shows them.
struct ShapeArc {
  PlotPoint centre;
  double radius = 0;
  double startAngle = 0;
  double spanAngle = 0;
  double width = 1;
  std::uint32_t rgb = 0;
};

struct ShapeLabel {
  std::string text;  // may hold line feeds
  PlotPoint anchor;
  std::uint32_t rgb = 0;
  LabelFont font = LabelFont::kRegular;
  LabelAlign horizontal = LabelAlign::kStart;
  LabelAlign vertical = LabelAlign::kCentre;
  // Moved as far as needed to be read whole inside the plot (a label that would run past one of
  // its edges).
  bool keepInPlot = false;
  bool operator==(const ShapeLabel&) const = default;
};

// Painted in this order: fills, strokes, arcs, labels.
struct DrawingShapes {
  std::vector<ShapeFill> fills;
  std::vector<ShapeStroke> strokes;
  std::vector<ShapeArc> arcs;
  std::vector<ShapeLabel> labels;
};

// The chart's texts that drawings show.
struct DrawingTexts {
  std::function<std::string(double)> price;          // the price pane's price format
  std::function<std::string(std::int64_t)> barTime;  // exchange date, and the time on intraday charts
};

constexpr std::uint32_t kDrawingGrey = 0x787B86;

DrawingShapes drawingShapes(const Drawing& drawing, const DrawingPlot& plot, const DrawingTexts& texts);
// A drawing still being placed: the thin polyline through its points until it has them all, except
// for waves and XABCD, which show themselves as they grow.
DrawingShapes placingShapes(const Drawing& drawing, const DrawingPlot& plot, const DrawingTexts& texts);

}  // namespace pv
