#include "chart/chart_columns.h"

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
  const std::size_t order[4] = {c.firstAt, c.lowAt < c.highAt ? c.lowAt : c.highAt,
                                c.lowAt < c.highAt ? c.highAt : c.lowAt, c.lastAt};
  std::size_t previous = static_cast<std::size_t>(-1);
  for (std::size_t at : order) {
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
    for (std::size_t i = first; i < end; ++i) out.push_back({left + (static_cast<double>(i - first) + 0.5) * w, values[i]});
    return;
  }
  Column column;
  long current = std::numeric_limits<long>::min();
  for (std::size_t i = first; i < end; ++i) {
    const double x = left + (static_cast<double>(i - first) + 0.5) * w;
    const auto pixel = static_cast<long>(std::floor(x));
    const double v = values[i];
    if (pixel != current) {
      flush(column, values, out);
      column = {};
      column.x = static_cast<double>(pixel) + 0.5;
      current = pixel;
    }
    if (std::isnan(v)) {
      if (column.any) {
        flush(column, values, out);
        column.any = false;
      }
      out.push_back({column.x, kMissing});
      continue;
    }
    if (!column.any) {
      column.any = true;
      column.firstAt = column.lowAt = column.highAt = i;
      column.low = column.high = v;
    }
    if (v < column.low) column.low = v, column.lowAt = i;
    if (v > column.high) column.high = v, column.highAt = i;
    column.lastAt = i;
  }
  flush(column, values, out);
}

}  // namespace pv
