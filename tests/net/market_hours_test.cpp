// US market hours in New York time, daylight saving included: Linux reads the system's
// time-zone rules, Windows its own zone table.
#include <gtest/gtest.h>

#include "net/quote_update.h"

#include <date/date.h>

namespace pv {
namespace {

std::chrono::system_clock::time_point utc(date::year_month_day day, int hours, int minutes) {
  return date::sys_days{day} + std::chrono::hours{hours} + std::chrono::minutes{minutes};
}

TEST(MarketHours, OpenFromNineTwentyFiveToSixteenThirtyFiveNewYorkTimeOnWeekdays) {
  using namespace date::literals;
  struct Case {
    date::year_month_day day;
    int hours, minutes;
    bool open;
  };
  const Case cases[] = {
      {2024_y / 3 / 8, 14, 25, true},    // Friday 09:25 EST
      {2024_y / 3 / 8, 14, 24, false},   // 09:24 EST
      {2024_y / 3 / 11, 13, 25, true},   // Monday 09:25 EDT, the first weekday of summer time
      {2024_y / 3 / 11, 14, 24, true},
      {2024_y / 3 / 11, 20, 35, true},   // 16:35 EDT
      {2024_y / 3 / 11, 20, 36, false},  // 16:36 EDT
      {2024_y / 11 / 4, 21, 35, true},   // Monday 16:35 EST, back on winter time
      {2024_y / 11 / 4, 14, 20, false},  // 09:20 EST
      {2024_y / 3 / 9, 15, 0, false},    // Saturday
      {2024_y / 3 / 10, 15, 0, false},   // Sunday
  };
  for (const Case& c : cases)
    EXPECT_EQ(isUsMarketOpen(utc(c.day, c.hours, c.minutes)), c.open) << c.day << " " << c.hours << ":" << c.minutes;
}

}  // namespace
}  // namespace pv
