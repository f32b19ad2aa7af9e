/*
 * Looks rows up in IntervalTable and RangeTable, treating any out-of-table index as the default
 * row. From those rows it derives cache freshness, the indexes of short names, and the calendar
 * days a range spans.
 */
#include "chart/chart_tables.h"

#include "model/day_number.h"

namespace pv {

int validInterval(int interval) {
  return interval >= 0 && interval < static_cast<int>(IntervalTable.size()) ? interval : kDefaultInterval;
}

int validRange(int range) { return range >= 0 && range < static_cast<int>(RangeTable.size()) ? range : kDefaultRange; }

const IntervalRow& intervalRow(int interval) { return IntervalTable[static_cast<size_t>(validInterval(interval))]; }

bool isFreshFetch(std::int64_t fetched, int interval, std::int64_t now) {
  // A fetch time later than `now` is never fresh. Example: a daily series (lifetime 900) fetched
  // 899 s ago is fresh; at 900 s it is not.
  return fetched <= now && now - fetched < intervalRow(interval).cacheLifetime;
}

const RangeRow& rangeRow(int range) { return RangeTable[static_cast<size_t>(validRange(range))]; }

// Indexes 0 to 4 run from 1 minute to 1 hour; an invalid index maps to the daily default and is
// not intraday.
bool isIntradayInterval(int interval) { return validInterval(interval) <= 4; }

int intervalFromShortName(std::string_view text) {
  for (size_t i = 0; i < IntervalTable.size(); ++i)
    if (text == IntervalTable[i].shortName) return static_cast<int>(i);
  return -1;
}

int rangeFromShortName(std::string_view text) {
  for (size_t i = 0; i < RangeTable.size(); ++i)
    if (text == RangeTable[i].shortName) return static_cast<int>(i);
  return -1;
}

int RangeDays(int range, std::int32_t offset, std::int64_t now) {
  range = validRange(range);
  // Larger than every historyLimitDays, so All Dates never fits an interval with a limit.
  if (range == kAllDatesRange) return 100000;
  if (range != kYearToDateRange) return RangeTable[static_cast<size_t>(range)].days;
  const std::int64_t local = now + offset;
  // Floor division keeps days before 1970 right. The count includes today, so 3 March of a
  // non-leap year gives 31 + 28 + 3 = 62.
  const std::int64_t day = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  int year = 0, month = 0, dayOfMonth = 0;
  splitDate(static_cast<DayNumber>(day), year, month, dayOfMonth);
  int days = dayOfMonth;
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  return days;
}

std::string SeriesKey(std::string_view symbol, int interval, int range) {
  return std::string(symbol) + "|" + std::to_string(interval) + "|" + std::to_string(range) + "|yahoo";
}

}  // namespace pv
