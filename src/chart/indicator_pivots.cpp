#include "chart/indicator_families.h"

#include "model/day_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pv::indicators {
namespace {

std::int64_t periodKey(std::int64_t day, PivotPeriod period) {
  if (period == PivotPeriod::day) return day;
  if (period == PivotPeriod::week) return floorDivide(day + 3, 7);  // day 0 was a Thursday; weeks start on Monday
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
  splitDate(static_cast<DayNumber>(std::clamp(day, -kLimit, kLimit)), year, month, dayOfMonth);
  return period == PivotPeriod::year ? year : std::int64_t{year} * 12 + month - 1;
}

// A maximum or minimum that stays missing once a missing value entered it.
double poisonedMax(double a, double b) { return isMissing(a) || isMissing(b) ? NAN : std::max(a, b); }
double poisonedMin(double a, double b) { return isMissing(a) || isMissing(b) ? NAN : std::min(a, b); }

using Levels = std::array<double, 9>;  // P, R1..R4, S1..S4

Levels levelsFrom(double high, double low, double close, int type) {
  const double range = high - low;
  const double p = (high + low + close) / 3;
  if (type == 1)
    return {p, p + 0.382 * range, p + 0.618 * range, p + range, NAN,
            p - 0.382 * range, p - 0.618 * range, p - range, NAN};
  if (type == 2) {
    const double r = 1.1 * range;
    return {p, close + r / 12, close + r / 6, close + r / 4, close + r / 2,
            close - r / 12, close - r / 6, close - r / 4, close - r / 2};
  }
  return {p, 2 * p - low, p + range, p + 2 * range, NAN, 2 * p - high, p - range, p - 2 * range, NAN};
}

}  // namespace

IndicatorResult pivotPoints(const PriceColumns& bars, int type, PivotPeriod period) {
  IndicatorResult result;
  result.lines.assign(std::tuple_size_v<Levels>, missingColumn(bars.size()));
  Levels levels;
  levels.fill(NAN);
  double high = NAN;
  double low = NAN;
  double close = NAN;
  std::int64_t key = 0;
  std::int64_t barKey = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // Bars of one day share their key; the calendar is consulted once per day.
    if (i == 0 || bars.exchangeDay[i] != bars.exchangeDay[i - 1]) barKey = periodKey(bars.exchangeDay[i], period);
    if (i == 0 || barKey != key) {
      if (i > 0) levels = levelsFrom(high, low, close, type);
      key = barKey;
      high = bars.high[i];
      low = bars.low[i];
    } else {
      high = poisonedMax(high, bars.high[i]);
      low = poisonedMin(low, bars.low[i]);
    }
    close = bars.close[i];
    for (std::size_t line = 0; line < levels.size(); ++line) result.lines[line][i] = levels[line];
  }
  return result;
}

}  // namespace pv::indicators
