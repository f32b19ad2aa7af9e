/*
 * Tests pricePointsFromSeries, which turns a quote series of bars timestamped in UTC seconds into
 * one price point per exchange day. It applies the series' gmtoffset and its split records.
 * Alongside it are checks of the symbol, error and close-lookup helpers, and of
 * moneyWeightedReturn over PerfPoints counted from a base index.
 */
#include "reports/price_history.h"
#include "model/quote_series.h"
#include "reports/money_weighted_return.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pv {
namespace {

DayNumber day(const char* text) { return parseDate(text); }
// A UTC timestamp in seconds: the day number times 86400 plus the time of day.
std::int64_t at(const char* date, int hour, int minute) { return day(date) * 86400LL + hour * 3600 + minute * 60; }

// Trace: at -4 h the split at 20:00 UTC on Jun 10 falls after that day's 13:30 bar, so only the
// Jun 7 close is doubled, 50 to 100. The adjusted close of 49 is left as it is. The 3:0 split
// scales nothing. Jun 11's all-zero bar is dropped, and that day keeps its last bar.
TEST(PricePoints, SplitStampedAfterItsDaysBarLeavesThatBarAlone) {
  QuoteSeries s;
  s.gmtoffset = -4 * 3600;
  // Closes are split-adjusted: the 2:1 split of June 10 halves the closes before it.
  s.bars = {{at("2024-06-07", 13, 30), 0, 0, 0, 50, 49, 0}, {at("2024-06-10", 13, 30), 0, 0, 0, 51, 0, 0},
            {at("2024-06-11", 13, 30), 0, 0, 0, 0, 0, 0},   {at("2024-06-11", 13, 30), 0, 0, 0, 52, 52, 0},
            {at("2024-06-11", 19, 45), 0, 0, 0, 53, 53, 0}, {at("2024-06-12", 1, 0), 0, 0, 0, 54, 54, 0}};
  s.splits = {{at("2024-06-10", 20, 0), 2, 1}, {at("2024-06-11", 20, 0), 3, 0}};
  const auto points = pricePointsFromSeries(s);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].day, day("2024-06-07"));
  EXPECT_DOUBLE_EQ(points[0].close, 100);
  EXPECT_DOUBLE_EQ(points[0].adjClose, 49);
  EXPECT_EQ(points[1].day, day("2024-06-10"));
  EXPECT_DOUBLE_EQ(points[1].close, 51);
  EXPECT_DOUBLE_EQ(points[1].adjClose, 51);
  // 01:00 UTC on the 12th is still the 11th at the exchange: the day's last bar wins.
  EXPECT_EQ(points[2].day, day("2024-06-11"));
  EXPECT_DOUBLE_EQ(points[2].close, 54);
}

// An empty error gives "no data" when no data came and "" when it did. closeOnOrBefore gives 0
// before the first point and otherwise the latest close on or before the day.
TEST(PricePoints, SymbolAndErrorOfADeliveredResult) {
  EXPECT_EQ(symbolFromChartSymbol("BRK-B"), "BRK.B");
  EXPECT_EQ(historyError("", false), "no data");
  EXPECT_EQ(historyError("HTTP 404", false), "HTTP 404");
  EXPECT_EQ(historyError("", true), "");
  const std::vector<PricePoint> points = {{day("2024-01-02"), 10, 10}, {day("2024-01-04"), 12, 12}};
  EXPECT_EQ(closeOnOrBefore(points, day("2024-01-01")), 0);
  EXPECT_EQ(closeOnOrBefore(points, day("2024-01-03")), 10);
  EXPECT_EQ(closeOnOrBefore(points, day("2024-01-09")), 12);
}

// A point with no income, a factor of 1, holdings, and not skipped.
PerfPoint point(DayNumber d, double value, double netInvested) { return {d, value, netInvested, 0, 1, true, false}; }

TEST(MoneyWeightedReturn, AnnualisedOnlyForAYearOrMore) {
  const DayNumber d0 = day("2020-01-01");
  // Doubled money in the middle of two years: 1000 x 1.1^2 + 1000 x 1.1 = 2310.
  const auto withDeposit =
      moneyWeightedReturn({point(d0, 1000, 1000), point(d0 + 365, 2100, 2000), point(d0 + 730, 2310, 2000)}, 0);
  ASSERT_TRUE(withDeposit);
  EXPECT_TRUE(withDeposit->annualised);
  EXPECT_NEAR(withDeposit->percent, 10, 1e-6);

  // 1000 grows to 1100 over two years, so the yearly rate is sqrt(1.1) - 1, about 4.88 %.
  const auto twoYears = moneyWeightedReturn({point(d0, 1000, 1000), point(d0 + 730, 1100, 1000)}, 0);
  EXPECT_NEAR(twoYears->percent, (std::sqrt(1.1) - 1) * 100, 1e-6);

  // Half a year: the period's own return, never scaled up to a year.
  const auto halfYear = moneyWeightedReturn({point(d0, 1000, 1000), point(d0 + 182, 1050, 1000)}, 0);
  ASSERT_TRUE(halfYear);
  EXPECT_FALSE(halfYear->annualised);
  EXPECT_NEAR(halfYear->percent, 5, 1e-6);

  // From the base on: the earlier point and its flows do not count.
  const auto fromBase =
      moneyWeightedReturn({point(d0, 10, 10), point(d0 + 10, 1000, 500), point(d0 + 192, 1050, 500)}, 1);
  EXPECT_NEAR(fromBase->percent, 5, 1e-6);
}

// Trace: 1000 goes in and 1100 comes out after two days, and nothing is held for the rest of the
// two years. The rate is still annualised from the two days, 1.1^(365/2) - 1. That number is huge,
// so it is compared as a ratio.
TEST(MoneyWeightedReturn, MoneyHeldForDaysOfALongPeriodStillHasARate) {
  const DayNumber d0 = day("2020-01-01");
  const auto r = moneyWeightedReturn({point(d0, 1000, 1000), point(d0 + 2, 0, -100), point(d0 + 730, 0, -100)}, 0);
  ASSERT_TRUE(r);
  const double expected = (std::pow(1.1, 365 / 2.0) - 1) * 100;
  EXPECT_NEAR(r->percent / expected, 1, 1e-9);
}

// No points, a single point, or points with no money all give no result.
TEST(MoneyWeightedReturn, NoneWithoutLengthOrMoney) {
  const DayNumber d0 = day("2020-01-01");
  EXPECT_FALSE(moneyWeightedReturn({}, 0));
  EXPECT_FALSE(moneyWeightedReturn({point(d0, 1000, 1000)}, 0));
  EXPECT_FALSE(moneyWeightedReturn({point(d0, 0, 0), point(d0 + 30, 0, 0)}, 0));
}

}  // namespace
}  // namespace pv
