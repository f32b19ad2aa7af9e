#include "chart/series_offsets.h"

#include <algorithm>

namespace pv {

std::int32_t OffsetAt(const QuoteSeries& series, std::int64_t t) {
  const auto& offsets = series.offsets;
  if (offsets.empty()) return series.gmtoffset;
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), t,
                                      [](std::int64_t time, const OffsetChange& change) { return time < change.start; });
  return after == offsets.begin() ? offsets.front().offset : std::prev(after)->offset;
}

std::int64_t exchangeDay(const QuoteSeries& series, std::int64_t t) {
  std::int64_t local = 0;
  // A time at the very ends of the range keeps its UTC day rather than overflow.
  if (__builtin_add_overflow(t, OffsetAt(series, t), &local)) local = t;
  return local / 86400 - (local % 86400 < 0 ? 1 : 0);
}

}  // namespace pv
