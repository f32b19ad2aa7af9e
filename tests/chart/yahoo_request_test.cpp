/*
 * Checks the request paths built by BuildYahooRequest and the lookups in the chart tables.
 * daysAskedFor turns a path's period1 back into whole days before now, so cases can state the days
 * a request asks for. Those days are history plus warm-up, capped by what the service keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_tables.h"
#include "chart/yahoo_request.h"
#include "net/service_hosts.h"

namespace pv {
namespace {

constexpr std::int64_t kNow = 1718000000;  // 2024-06-10 06:13:20 UTC

// The days a request reaches back, read from its period1.
std::int64_t daysAskedFor(const std::string& path, std::int64_t now) {
  // Returns -1 for paths that ask for range=max and have no period1. Nine is the length of
  // "&period1=", and dividing by 86400 keeps whole days only.
  const size_t at = path.find("&period1=");
  if (at == std::string::npos) return -1;
  return (now - std::stoll(path.substr(at + 9))) / 86400;
}

// Letters, digits and - ~ _ . stay as they are; ^ = space and / are percent-encoded. Every request
// goes to chartHost1.
TEST(YahooRequest, PathsEncodeTheSymbolAndAskForDividendsAndSplits) {
  const ServiceHosts hosts;
  const struct {
    const char* symbol;
    const char* prefix;
  } cases[] = {
      {"BRK-B", "/v8/finance/chart/BRK-B?"},
      {"^DJI", "/v8/finance/chart/%5EDJI?"},
      {"CL=F", "/v8/finance/chart/CL%3DF?"},
      {"a b/~_.", "/v8/finance/chart/a%20b%2F~_.?"},
  };
  for (const auto& c : cases) {
    const YahooRequest r = BuildYahooRequest(hosts, c.symbol, 5, 6, kNow, 0);
    EXPECT_EQ(r.host, hosts.chartHost1);
    EXPECT_EQ(r.path.rfind(c.prefix, 0), 0u) << r.path;
  }
  // Interval 5 and range 6 ask for daily bars from 365 + 420 = 785 days back until one hour after
  // now. The comma in div,split is encoded as %2C.
  EXPECT_EQ(BuildYahooRequest(hosts, "MSFT", 5, 6, kNow, 0).path,
            "/v8/finance/chart/MSFT?interval=1d&includePrePost=false&events=div%2Csplit&period1=" +
                std::to_string(kNow - 785 * 86400) + "&period2=" + std::to_string(kNow + 3600));
}

// Each expected value is range days plus warm-up days. Interval 0 gets 7 + 2, held to 7. Range 5
// counts days since the year began at the exchange: one hour into the year in UTC gives 1. At
// offset -18000 it is still the previous year there, so the full 365 is used. Indices outside the
// tables fall back to one day and one year.
TEST(YahooRequest, DaysAskedForIncludeTheWarmUpWithinTheHistoryLimit) {
  const ServiceHosts hosts;
  const std::int64_t newYear = 1704067200;  // 2024-01-01 00:00 UTC
  const struct {
    int interval, range;
    std::int64_t now;
    std::int32_t offset;
    std::int64_t days;
  } cases[] = {
      {5, 6, kNow, 0, 365 + 420},
      {0, 1, kNow, 0, 7},         // 7 + 2 days, held to the 7 days the service keeps
      {4, 9, kNow, 0, 729},
      {1, 0, kNow, 0, 4 + 4},
      {6, 8, kNow, 0, 1827 + 1900},
      {5, 5, newYear + 3600, 0, 1 + 420},
      {5, 5, newYear + 3600, -18000, 365 + 420},  // still 31 December 2023 at the exchange
      {5, 5, kNow, 0, 162 + 420},                 // 2024 is a leap year: 10 June is day 162
      {9, 99, kNow, 0, 365 + 420},                // outside the tables: 1 day and 1 year
  };
  for (const auto& c : cases) {
    const YahooRequest r = BuildYahooRequest(hosts, "X", c.interval, c.range, c.now, c.offset);
    EXPECT_EQ(daysAskedFor(r.path, c.now), c.days) << c.interval << "/" << c.range << " " << r.path;
  }
}

// Range 10 or interval 7 replace period1 and period2 with range=max. Interval 4 with range 2 keeps
// periods and asks for interval=60m.
TEST(YahooRequest, AllDatesAndMonthlyBarsAskForTheWholeHistory) {
  const ServiceHosts hosts;
  EXPECT_EQ(BuildYahooRequest(hosts, "X", 5, 10, kNow, 0).path,
            "/v8/finance/chart/X?interval=1d&includePrePost=false&events=div%2Csplit&range=max");
  EXPECT_EQ(BuildYahooRequest(hosts, "X", 7, 2, kNow, 0).path,
            "/v8/finance/chart/X?interval=1mo&includePrePost=false&events=div%2Csplit&range=max");
  EXPECT_NE(BuildYahooRequest(hosts, "X", 4, 2, kNow, 0).path.find("interval=60m&"), std::string::npos);
}

// Keys join symbol, interval, range and "yahoo" with '|'. "1d" is no interval short name, so it
// gives -1. Out-of-range rows fall back to defaults, and range 10 counts 100000 days.
TEST(ChartTables, KeysAndShortNames) {
  EXPECT_EQ(SeriesKey("MSFT", 5, 6), "MSFT|5|6|yahoo");
  EXPECT_EQ(intervalFromShortName("1h"), 4);
  EXPECT_EQ(intervalFromShortName("M"), 7);
  EXPECT_EQ(intervalFromShortName("1d"), -1);
  EXPECT_EQ(rangeFromShortName("YTD"), 5);
  EXPECT_EQ(rangeFromShortName("All"), 10);
  EXPECT_EQ(intervalRow(-1).providerCode, std::string("1d"));
  EXPECT_EQ(rangeRow(11).days, 365);
  EXPECT_EQ(RangeDays(10, 0, kNow), 100000);
}

}  // namespace
}  // namespace pv
