#pragma once
#include "drawings/drawing.h"
#include "drawings/drawing_plot.h"

#include <cstddef>
#include <optional>

namespace pv {

// The least-squares line of the closes on the bar index over the bars a Regression Channel spans.
struct RegressionLine {
  std::size_t first = 0, last = 0;  // bars
  double start = 0, end = 0;        // the line's prices at them
  double sd = 0;                    // root of the mean squared residual
  std::size_t firstPoint = 0;       // the point that lies at `first`
};

// Nothing when the span inside the series is less than 2 bars apart.
std::optional<RegressionLine> regressionLine(const Drawing& channel, const DrawingPlot& plot);

}  // namespace pv
