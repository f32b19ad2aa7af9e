#pragma once
#include "drawings/drawing_shapes.h"

#include <string>

// Shared by the files that build the shapes of each family of tools.
namespace pv::shapes {

// How far "extended" lines continue.
constexpr double kExtended = 1'000'000;

struct Kit {
  const Drawing& drawing;
  const DrawingPlot& plot;
  const DrawingTexts& texts;
  DrawingShapes& out;
  std::uint32_t rgb;  // the drawing's colour
  double s;

  PlotPoint point(std::size_t i) const { return plot.at(drawing.points[i]); }
  std::vector<PlotPoint> points() const;
  void stroke(std::vector<PlotPoint> line, double width, std::uint32_t colour, bool dashed = false) const;
  void fill(std::vector<PlotPoint> polygon, std::uint32_t colour, int alpha, bool solid = false) const;
  void label(std::string text, PlotPoint anchor, std::uint32_t colour, LabelFont font, LabelAlign horizontal,
             LabelAlign vertical) const;
};

// b continued away from a by kExtended; b itself when a and b coincide.
PlotPoint beyond(PlotPoint a, PlotPoint b);
PlotPoint middle(PlotPoint a, PlotPoint b);
std::string formatted(const char* format, double value);

void lineShapes(const Kit& kit);
void channelShapes(const Kit& kit);
void fibonacciShapes(const Kit& kit);
void pitchforkShapes(const Kit& kit);
void regressionShapes(const Kit& kit);
void patternShapes(const Kit& kit);
void positionShapes(const Kit& kit);

}  // namespace pv::shapes
