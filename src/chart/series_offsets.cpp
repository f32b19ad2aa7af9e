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
  const std::int64_t local = t + OffsetAt(series, t);
  return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

}  // namespace pv
