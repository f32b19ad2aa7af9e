/*
 * Fits a least-squares line of the bars' closes against bar index, over the bars between a
 * drawing's first two points, and reports the line's prices at both ends and the spread of the
 * closes around it. The points' positions are rounded and clipped to the series before any sums
 * are taken. Indices are measured from the span's mean index. The mean close is taken first, then
 * the covariance and variance, then the residuals against the fitted line.
 */
#include "drawings/regression_line.h"

#include <algorithm>
#include <cmath>

namespace pv {

std::optional<RegressionLine> regressionLine(const Drawing& d, const DrawingPlot& plot) {
  if (d.points.size() < 2 || plot.bars.empty()) return std::nullopt;
  const double a = plot.positionOf(d.points[0].time), b = plot.positionOf(d.points[1].time);
  const double lastBar = static_cast<double>(plot.bars.size() - 1);
  // Positions are rounded, then clipped to [0, lastBar]. For example, points at 3.4 and -2 on a
  // 10-bar plot give from 0 and to 3.
  const double from = std::max(0.0, std::round(std::min(a, b))), to = std::min(lastBar, std::round(std::max(a, b)));
  // Spans of one or two bars are refused. Because at least three bars remain, the variance below
  // is above zero and the slope division is defined.
  if (to - from < 2) return std::nullopt;
  RegressionLine line;
  line.first = static_cast<std::size_t>(from);
  line.last = static_cast<std::size_t>(to);
  // Records which drawing point sits at the left end, so a channel drawn right to left still knows
  // which of its points `start` belongs to.
  line.firstPoint = a <= b ? 0 : 1;
  // Centred on the mean index so that long series keep their precision.
  const double n = to - from + 1, meanIndex = (from + to) / 2;
  double meanClose = 0;
  for (std::size_t i = line.first; i <= line.last; ++i) meanClose += plot.bars[i].close;
  meanClose /= n;
  double covariance = 0, variance = 0;
  for (std::size_t i = line.first; i <= line.last; ++i) {
    const double dx = static_cast<double>(i) - meanIndex;
    covariance += dx * (plot.bars[i].close - meanClose);
    variance += dx * dx;
  }
  const double slope = covariance / variance;
  const auto fitted = [&](double index) { return meanClose + slope * (index - meanIndex); };
  double squares = 0;
  for (std::size_t i = line.first; i <= line.last; ++i) {
    const double residual = plot.bars[i].close - fitted(static_cast<double>(i));
    squares += residual * residual;
  }
  line.start = fitted(from);
  line.end = fitted(to);
  // Divides by n, the count of bars, and not by n - 1.
  line.sd = std::sqrt(squares / n);
  return line;
}

}  // namespace pv
