/*
 * Decides which slice of a quote series the chart shows and moves it. EnsureWindow places an unset
 * ChartWindow once, either from a restored size and distance from the newest bar or from
 * DefaultFirstBar, and then keeps it inside the bars. ZoomView and ScrollView change `first` and
 * `count`, and KeepPlace carries the window over to a reloaded series. Clearing `set` makes the
 * next EnsureWindow call place the window again.
 */
#include "chart/chart_window.h"

#include "chart/chart_tables.h"
#include "model/series_offsets.h"
#include "model/day_number.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

constexpr std::size_t kStaleWindowBars = 20;

// Walks back from the newest bar counting exchange days and stops at the first bar of the last
// `sessions` days. The final min keeps two bars in view even when the last session has one bar.
// Callers must pass at least two bars.
std::size_t firstOfLastSessions(const QuoteSeries& series, int sessions) {
  const std::size_t bars = series.bars.size();
  std::size_t first = bars;
  std::int64_t day = 0;
  int days = 0;
  for (std::size_t i = bars; i-- > 0;) {
    const std::int64_t d = exchangeDay(series, series.bars[i].time);
    if (days == 0 || d != day) {
      if (days == sessions) break;
      ++days;
      day = d;
    }
    first = i;
  }
  return std::min(first, bars - 2);
}

std::int64_t rangeStart(const QuoteSeries& series, int range, std::int64_t now) {
  // Other ranges count back whole days of 86400 s from `now`. Year to Date starts at local
  // midnight on 1 January in exchange time, converted back to UTC by subtracting the offset.
  if (range != kYearToDateRange) return now - static_cast<std::int64_t>(RangeDays(range, 0, now)) * 86400;
  const std::int32_t offset = series.gmtoffset;
  int year = 0, month = 0, day = 0;
  const std::int64_t local = now + offset;
  splitDate(static_cast<DayNumber>(local >= 0 ? local / 86400 : -((-local + 86399) / 86400)), year, month, day);
  return static_cast<std::int64_t>(makeDate(year, 1, 1)) * 86400 - offset;
}

}  // namespace

std::ptrdiff_t roundHalfAway(double value) { return static_cast<std::ptrdiff_t>(std::round(value)); }

std::size_t DefaultFirstBar(const QuoteSeries& series, int range, std::int64_t now) {
  const std::size_t bars = series.bars.size();
  if (bars < 2) return 0;
  range = validRange(range);
  if (const int sessions = rangeRow(range).sessions; sessions > 0) return firstOfLastSessions(series, sessions);
  if (range == kAllDatesRange) return 0;
  const std::int64_t start = rangeStart(series, range, now);
  const auto it = std::lower_bound(series.bars.begin(), series.bars.end(), start,
                                   [](const Bar& bar, std::int64_t t) { return bar.time < t; });
  // Every bar is older than the range start, so the last 20 bars are shown instead of an empty
  // window.
  if (it == series.bars.end()) return bars > kStaleWindowBars ? bars - kStaleWindowBars : 0;
  return std::min(static_cast<std::size_t>(it - series.bars.begin()), bars - 2);
}

void EnsureWindow(ChartWindow& w, const QuoteSeries* series, int range, std::int64_t now) {
  if (!series || series->bars.empty()) {
    w.set = false;
    return;
  }
  const std::size_t bars = series->bars.size();
  if (!w.set) {
    if (w.restoredCount > 0) {
      w.count = std::min(w.restoredCount, bars);
      // restoredRight is the number of bars that lay right of the window, capped so the window
      // fits. Example: 100 bars, restoredCount 30 and restoredRight 10 give count 30 and first 60,
      // so bars 60 to 89.
      w.first = bars - std::min(bars - w.count, w.restoredRight) - w.count;
      w.restoredCount = 0;
      w.restoredRight = 0;
    } else {
      w.first = DefaultFirstBar(*series, range, now);
      w.count = bars - w.first;
    }
    w.set = true;
  }
  // Fewer than five bars are allowed only when the series has fewer.
  w.count = std::clamp(w.count, std::min(bars, kMinVisibleBars), bars);
  if (w.first + w.count > bars) w.first = bars - w.count;
}

void ZoomView(ChartWindow& w, const QuoteSeries& series, int range, std::int64_t now, double factor, double anchor) {
  EnsureWindow(w, &series, range, now);
  if (!w.set) return;
  const auto bars = static_cast<std::ptrdiff_t>(series.bars.size());
  anchor = std::clamp(anchor, 0.0, 1.0);
  // p is the fractional bar position under the anchor, which stays fixed. Example: first 50, count
  // 40, factor 0.5, anchor 0.75 give p = 80, count 20 and first = round(80 - 15) = 65, and 65 +
  // 0.75 × 20 is again 80.
  const double p = anchor * static_cast<double>(w.count) + static_cast<double>(w.first);
  const std::ptrdiff_t count = std::max(std::min(roundHalfAway(static_cast<double>(w.count) * factor), bars),
                                        static_cast<std::ptrdiff_t>(kMinVisibleBars));
  const std::ptrdiff_t first =
      std::max<std::ptrdiff_t>(std::min(roundHalfAway(p - static_cast<double>(count) * anchor), bars - count), 0);
  w.count = static_cast<std::size_t>(count);
  w.first = static_cast<std::size_t>(first);
  // The floor of five can exceed a shorter series; this call clamps count back to the bars.
  EnsureWindow(w, &series, range, now);
}

bool ScrollView(ChartWindow& w, std::size_t barCount, std::ptrdiff_t bars) {
  if (!w.set || w.count > barCount) return false;
  const auto maxFirst = static_cast<std::ptrdiff_t>(barCount - w.count);
  const std::ptrdiff_t first = std::clamp(static_cast<std::ptrdiff_t>(w.first) + bars, std::ptrdiff_t{0}, maxFirst);
  if (first == static_cast<std::ptrdiff_t>(w.first)) return false;
  w.first = static_cast<std::size_t>(first);
  return true;
}

void KeepPlace(ChartWindow& w, const QuoteSeries* old, const QuoteSeries& fresh) {
  if (!old || old->bars.empty()) {
    w.set = false;
    return;
  }
  if (!w.set) return;
  const std::size_t bars = fresh.bars.size();
  if (bars == 0) {
    w.set = false;
    return;
  }
  w.count = std::min(w.count, bars);
  // The window reached the old series' newest bar, so it follows the fresh series' newest bars.
  if (w.first + w.count >= old->bars.size()) {
    w.first = bars - w.count;
    return;
  }
  const std::int64_t firstTime = old->bars[std::min(w.first, old->bars.size() - 1)].time;
  const auto it = std::lower_bound(fresh.bars.begin(), fresh.bars.end(), firstTime,
                                   [](const Bar& bar, std::int64_t t) { return bar.time < t; });
  w.first = std::min(static_cast<std::size_t>(it - fresh.bars.begin()), bars - w.count);
}

}  // namespace pv
