#include "chart/indicator_columns.h"

#include "chart/quote_series.h"

#include <algorithm>

namespace pv {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

std::int64_t floorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int32_t exchangeOffsetAt(const QuoteSeries& series, std::int64_t time) {
  const auto& offsets = series.offsets;
  if (offsets.empty()) return series.gmtoffset;
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), time,
                                      [](std::int64_t t, const OffsetChange& change) { return t < change.start; });
  return after == offsets.begin() ? offsets.front().offset : std::prev(after)->offset;
}

PriceColumns priceColumns(const QuoteSeries& series) {
  const std::size_t n = series.bars.size();
  PriceColumns columns;
  for (Column* column : {&columns.open, &columns.high, &columns.low, &columns.close, &columns.volume})
    column->resize(n);
  columns.exchangeDay.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Bar& bar = series.bars[i];
    columns.open[i] = bar.open;
    columns.high[i] = bar.high;
    columns.low[i] = bar.low;
    columns.close[i] = bar.close;
    columns.volume[i] = static_cast<double>(bar.volume);
    std::int64_t local = 0;
    // A corrupt time at the end of the range keeps its UTC day rather than overflowing.
    if (__builtin_add_overflow(bar.time, exchangeOffsetAt(series, bar.time), &local)) local = bar.time;
    columns.exchangeDay[i] = floorDivide(local, kSecondsPerDay);
  }
  columns.typical = typicalPrice(columns.high, columns.low, columns.close);
  return columns;
}

}  // namespace pv
