#pragma once
#include "model/quote_series.h"

#include <cstddef>
#include <cstdint>

namespace pv {

// Which bars of the series the chart shows. Placed lazily on the current series: the range's
// default window, or a window restored from the last run.
struct ChartWindow {
  std::size_t first = 0;
  std::size_t count = 0;
  bool set = false;
  std::size_t restoredCount = 0;  // 0 = none
  std::size_t restoredRight = 0;

  std::size_t last() const { return first + count - 1; }
  // Forgets the placement so that the range's default window returns.
  void reset() {
    set = false;
    restoredCount = 0;
    restoredRight = 0;
  }
};

constexpr std::size_t kMinVisibleBars = 5;

// The first bar of the range's default window at `now` (Unix seconds).
std::size_t DefaultFirstBar(const QuoteSeries& series, int range, std::int64_t now);
// Places the window when it is not set and keeps it inside the bars.
void EnsureWindow(ChartWindow& window, const QuoteSeries* series, int range, std::int64_t now);
// Shows round(count × factor) bars (5 at least), keeping the bar at `anchor` (0 = the plot's
// left edge, 1 = its right edge) where it is.
void ZoomView(ChartWindow& window, const QuoteSeries& series, int range, std::int64_t now, double factor,
              double anchor);
// Moves the window by `bars` (negative: back in time) as far as the series allows; false when
// it could not move at all.
bool ScrollView(ChartWindow& window, std::size_t barCount, std::ptrdiff_t bars);
// The window for a new series that replaces `old`: the newest bars stay in view when they
// were, else the same first bar by its time.
void KeepPlace(ChartWindow& window, const QuoteSeries* old, const QuoteSeries& fresh);

// Rounds halves away from zero.
std::ptrdiff_t roundHalfAway(double value);

}  // namespace pv
