#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace pv {

// A point of a chart line: x in pixels, v the value (NaN breaks the line).
struct LinePoint {
  double x;
  double v;
};

// Below this slot width several bars share a pixel column.
constexpr double kDenseSlotWidth = 1.5;

// The points of a line through values[first, first + count) with bar i centred at
// left + (i - first + 0.5) × w. When bars are denser than kDenseSlotWidth, each pixel column
// gives its first, lowest, highest and last value, in time order, so no spike disappears and the
// work follows the plot's width.
void columnLine(std::span<const double> values, std::size_t first, std::size_t count, double left, double w,
                std::vector<LinePoint>& out);

}  // namespace pv
