#include "chart/indicator_families.h"

#include "model/day_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pv::indicators {
namespace {

// The period key of exchange days. The calendar is read once per month: the days of the month
// last read share its key.
class PeriodKeys {
 public:
  explicit PeriodKeys(PivotPeriod period) : m_period(period) {}

  std::int64_t keyOf(std::int64_t day) {
    if (m_period == PivotPeriod::day) return day;
    if (m_period == PivotPeriod::week) return floorDivide(day + 3, 7);  // day 0 was a Thursday; weeks start on Monday
    if (day < m_monthStart || day >= m_monthEnd) readCalendar(day);
    return m_key;
  }

 private:
  void readCalendar(std::int64_t day) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    const std::int64_t date = std::clamp(day, -kLimit, kLimit);
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    splitDate(static_cast<DayNumber>(date), year, month, dayOfMonth);
    m_key = m_period == PivotPeriod::year ? year : std::int64_t{year} * 12 + month - 1;
    // A day beyond the calendar's range takes the key of its end, read afresh each time.
    m_monthStart = date == day ? day - (dayOfMonth - 1) : 0;
    m_monthEnd = date == day ? m_monthStart + daysInMonth(year, month) : 0;
  }

  PivotPeriod m_period;
  std::int64_t m_key = 0;
  std::int64_t m_monthStart = 0;
  std::int64_t m_monthEnd = 0;  // the days from start to before end have m_key
};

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
  result.lines.resize(std::tuple_size_v<Levels>);
  for (Column& line : result.lines) line.reserve(bars.size());
  // The levels hold for every bar of a period, so each line is written a period at a time.
  const auto holdUntil = [&result](std::size_t end, const Levels& levels) {
    for (std::size_t line = 0; line < levels.size(); ++line) result.lines[line].resize(end, levels[line]);
  };
  Levels levels;
  levels.fill(NAN);
  double high = NAN;
  double low = NAN;
  double close = NAN;
  PeriodKeys keys(period);
  std::int64_t key = 0;
  std::int64_t barKey = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // Bars of one day share their key.
    if (i == 0 || bars.exchangeDay[i] != bars.exchangeDay[i - 1]) barKey = keys.keyOf(bars.exchangeDay[i]);
    if (i == 0 || barKey != key) {
      if (i > 0) {
        holdUntil(i, levels);
        levels = levelsFrom(high, low, close, type);
      }
      key = barKey;
      high = bars.high[i];
      low = bars.low[i];
    } else {
      high = poisonedMax(high, bars.high[i]);
      low = poisonedMin(low, bars.low[i]);
    }
    close = bars.close[i];
  }
  holdUntil(bars.size(), levels);
  return result;
}

}  // namespace pv::indicators
