/*
 * Converts Unix times to an exchange's local clock using the series' offset changes. When none are
 * listed, it falls back to the single gmtoffset.
 */
#include "model/series_offsets.h"

#include <algorithm>
#include <limits>

namespace pv {

std::int32_t OffsetAt(const QuoteSeries& series, std::int64_t t) {
  const auto& offsets = series.offsets;
  if (offsets.empty()) return series.gmtoffset;
  // Finds the last change starting at or before t; times before the first change still use the
  // first offset.
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), t,
                                      [](std::int64_t time, const OffsetChange& change) { return time < change.start; });
  return after == offsets.begin() ? offsets.front().offset : std::prev(after)->offset;
}

std::int64_t exchangeTime(const QuoteSeries& series, std::int64_t t) {
  std::int64_t local = 0;
  // If adding the offset would overflow, the unshifted time is returned.
  if (__builtin_add_overflow(t, OffsetAt(series, t), &local)) local = t;
  return local;
}

std::int64_t exchangeDay(const QuoteSeries& series, std::int64_t t) {
  const std::int64_t local = exchangeTime(series, t);
  // Floor division, so local time -1 gives day -1, not 0.
  return local / 86400 - (local % 86400 < 0 ? 1 : 0);
}

ExchangeClock exchangeClock(const QuoteSeries& series, std::int64_t t) {
  const std::int64_t local = exchangeTime(series, t);
  const std::int64_t day = local / 86400 - (local % 86400 < 0 ? 1 : 0);
  // From the remainder, not from day * 86400, which leaves the range for the earliest times.
  const std::int64_t remainder = local % 86400;
  const std::int64_t seconds = remainder < 0 ? remainder + 86400 : remainder;  // 0 .. 86399
  ExchangeClock clock;
  clock.date = static_cast<std::int32_t>(std::clamp<std::int64_t>(day, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
  clock.hour = static_cast<int>(seconds / 3600);
  clock.minute = static_cast<int>(seconds / 60 % 60);
  return clock;
}

}  // namespace pv
