/*
 * Turns a range of values into points of a chart line. When bars are wide, each bar gives one
 * point at its centre. When they are dense, each pixel column gathers its bars in a Column, and
 * flush emits up to four points at the column's centre. A NaN value flushes the column so far and
 * emits a break point, so gaps survive the thinning.
 */
#include "chart/chart_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

struct Column {
  double x = 0;
  std::size_t firstAt = 0, lowAt = 0, highAt = 0, lastAt = 0;
  double low = 0, high = 0;
  bool any = false;
};

void flush(const Column& c, std::span<const double> values, std::vector<LinePoint>& out) {
  if (!c.any) return;
  // Low and high are put in index order. Example: first 3, high 4, low 6, last 7 gives points for
  // 3, 4, 6, 7.
  const std::size_t order[4] = {c.firstAt, c.lowAt < c.highAt ? c.lowAt : c.highAt,
                                c.lowAt < c.highAt ? c.highAt : c.lowAt, c.lastAt};
  std::size_t previous = static_cast<std::size_t>(-1);
  for (std::size_t at : order) {
    // One bar can hold several roles; a column of a single bar gives one point.
    if (at == previous) continue;
    out.push_back({c.x, values[at]});
    previous = at;
  }
}

}  // namespace

void columnLine(std::span<const double> values, std::size_t first, std::size_t count, double left, double w,
                std::vector<LinePoint>& out) {
  out.clear();
  const std::size_t end = std::min(values.size(), first + count);
  if (first >= end) return;
  if (w >= kDenseSlotWidth) {
    out.reserve(end - first);
    for (std::size_t i = first; i < end; ++i)
      out.push_back({left + (static_cast<double>(i - first) + 0.5) * w, values[i]});
    return;
  }
  // Column by column: the bars of one pixel are those whose centres fall before the next pixel,
  // so the inner loop only compares values.
  std::size_t i = first;
  while (i < end) {
    const double pixel = std::floor(left + (static_cast<double>(i - first) + 0.5) * w);
    // The first bar offset whose centre reaches pixel + 1. Example: left 0, w 0.25 puts bar 0 at
    // 0.125 in pixel 0; next = ceil(4 − 0.5) = 4, so bars 0 to 3 share pixel 0. The clamp moves at
    // least one bar forward.
    const double next = std::ceil((pixel + 1 - left) / w - 0.5);
    const std::size_t stop = std::clamp(first + static_cast<std::size_t>(std::max(next, 0.0)), i + 1, end);
    Column column;
    column.x = pixel + 0.5;
    for (; i < stop; ++i) {
      const double v = values[i];
      // Bars before the NaN are flushed first; bars after it start a fresh accumulation at the
      // same x.
      if (std::isnan(v)) {
        flush(column, values, out);
        column.any = false;
        out.push_back({column.x, kMissing});
        continue;
      }
      if (!column.any) {
        column.any = true;
        column.firstAt = column.lowAt = column.highAt = i;
        column.low = column.high = v;
      } else if (v < column.low) {
        column.low = v;
        column.lowAt = i;
      } else if (v > column.high) {
        column.high = v;
        column.highAt = i;
      }
      column.lastAt = i;
    }
    flush(column, values, out);
  }
}

}  // namespace pv
