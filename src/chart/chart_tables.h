#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

// One bar interval the chart offers.
struct IntervalRow {
  const char* shortName;
  const char* label;
  const char* providerCode;
  std::int64_t seconds;
  int historyLimitDays;  // 0: the provider keeps the whole history
  int warmUpDays;        // fetched before the range so that indicators have settled at its start
  int cacheLifetime;     // seconds a stored series is shown without a new download
  int lowestRange;
  int usualRange;
};

// One time range the chart offers.
struct RangeRow {
  const char* shortName;
  const char* label;
  int sessions;  // trading sessions shown by the 1 Day and 5 Days ranges, else 0
  int days;      // 0 where the days are worked out (Year to Date) or unbounded (All Dates)
  int usualInterval;
};

inline constexpr std::array<IntervalRow, 8> IntervalTable = {{
    {"1m", "1 minute", "1m", 60, 7, 2, 30, 0, 0},
    {"5m", "5 minutes", "5m", 300, 59, 4, 60, 0, 0},
    {"15m", "15 minutes", "15m", 900, 59, 8, 120, 0, 1},
    {"30m", "30 minutes", "30m", 1800, 59, 15, 180, 0, 1},
    {"1h", "1 hour", "60m", 3600, 729, 45, 300, 1, 2},
    {"D", "1 day", "1d", 86400, 0, 420, 900, 2, 6},
    {"W", "1 week", "1wk", 604800, 0, 1900, 3600, 4, 8},
    {"M", "1 month", "1mo", 2592000, 0, 0, 21600, 7, 10},
}};

inline constexpr std::array<RangeRow, 11> RangeTable = {{
    {"1D", "1 Day", 1, 4, 1},
    {"5D", "5 Days", 5, 7, 2},
    {"1M", "1 Month", 0, 31, 3},
    {"3M", "3 Months", 0, 92, 4},
    {"6M", "6 Months", 0, 183, 5},
    {"YTD", "Year to Date", 0, 0, 5},
    {"1Y", "1 Year", 0, 365, 5},
    {"3Y", "3 Years", 0, 1096, 5},
    {"5Y", "5 Years", 0, 1827, 6},
    {"10Y", "10 Years", 0, 3653, 6},
    {"All", "All Dates", 0, 0, 7},
}};

inline constexpr int kDefaultInterval = 5;  // 1 day
inline constexpr int kDefaultRange = 6;     // 1 year
inline constexpr int kYearToDateRange = 5;
inline constexpr int kAllDatesRange = 10;
inline constexpr int kMonthInterval = 7;

// An index outside the table stands for the default row (1 day, 1 year).
int validInterval(int interval);
int validRange(int range);
const IntervalRow& intervalRow(int interval);
const RangeRow& rangeRow(int range);
bool isIntradayInterval(int interval);
// Whether a series fetched at `fetched` may still be shown at `now` without a new download.
bool isFreshFetch(std::int64_t fetched, int interval, std::int64_t now);

// The index whose short name is `text` ("1m" ... "M", "1D" ... "All"); -1 when none is.
int intervalFromShortName(std::string_view text);
int rangeFromShortName(std::string_view text);

// Calendar days a range spans at `now` (Unix seconds) in exchange time (UTC + offset).
int RangeDays(int range, std::int32_t offset, std::int64_t now);

// Names a series in the loader's memory cache and its job: "MSFT|5|6|yahoo".
std::string SeriesKey(std::string_view symbol, int interval, int range);

}  // namespace pv
