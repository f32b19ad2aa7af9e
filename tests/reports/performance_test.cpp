/*
 * Tests computePerformance, which turns a tree of portfolios and per-symbol price histories into
 * one PerfPoint per valued day. Each point carries its value, its net invested amount and a
 * chained time-weighted factor that starts at 1. The fixture adopts each portfolio under a shared
 * root and fills histories by symbol; compute then values every day from the root's first
 * transaction through a given last day. The PerfView tests feed hand-made points to the view
 * helpers: period starts, base index, benchmark growth, chart series, status text and loader
 * range.
 */
#include "reports/performance.h"
#include "reports/perf_view.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::day;
using test::txn;
using T = TransactionType;

// Builds a history from date and close pairs, using each close as both the close and the adjusted
// close, so these tests never see the two prices differ.
std::vector<PricePoint> closes(std::initializer_list<std::pair<const char*, double>> list) {
  std::vector<PricePoint> points;
  for (const auto& [date, close] : list) points.push_back({day(date), close, close});
  return points;
}

class PerformanceTest : public testing::Test {
 protected:
  // Each call adds a FIFO portfolio whose id is the root's current child count plus 10, so
  // portfolios added in one test get distinct ids. With trackCash set, deposits and withdrawals
  // are flows and the portfolio's own cash counts in its value, as the cash tests show.
  Node& portfolio(std::vector<Transaction> txns, bool trackCash = false) {
    Node& p = test::adopt(root, test::portfolioNode(static_cast<std::int64_t>(root.children.size()) + 10,
                                                    LotMethod::fifo, std::move(txns)));
    p.trackCash = trackCash;
    return p;
  }
  // The first day is the earliest transaction anywhere under root; last is included, so its point
  // is the final one.
  PerfResult compute(const char* last) {
    return computePerformance(root, histories, firstTransactionDay(root), day(last));
  }
  // SCOPED_TRACE tags any failure with the date; amounts are compared to 1e-9 and the return
  // factor to the tighter 1e-12.
  static void expectPoint(const PerfPoint& p, const char* date, double value, double netInvested, double twr) {
    SCOPED_TRACE(date);
    EXPECT_EQ(p.day, day(date));
    EXPECT_NEAR(p.value, value, 1e-9);
    EXPECT_NEAR(p.netInvested, netInvested, 1e-9);
    EXPECT_NEAR(p.twr, twr, 1e-12);
  }

  Node root{};
  PriceHistories histories;
};

// Trace: 10 shares at 100 make 1000 in; the sale at 110 takes 1100 out, so net invested is 1000 -
// 1100 = -100. The dividend of 5 then takes net invested to -105, while value stays 0. The
// summary's gain is value minus net invested: 0 - (-105) = +105.
TEST_F(PerformanceTest, FullSaleThenADividendKeepsTheReturnAndCountsTheSkippedDay) {
  portfolio({txn(1, "2024-01-02", T::buy, "AAA", 10, 100), txn(2, "2024-01-04", T::sell, "AAA", 10, 110),
             txn(3, "2024-01-08", T::dividend, "AAA", 0, 0, 0, 5)});
  histories["AAA"] =
      closes({{"2024-01-02", 100}, {"2024-01-03", 105}, {"2024-01-04", 110}, {"2024-01-05", 111}, {"2024-01-08", 112}});
  const PerfResult r = compute("2024-01-08");
  // Only days with a close or a transaction get a point, so the weekend of Jan 6 and 7 has none.
  ASSERT_EQ(r.points.size(), 5u);
  expectPoint(r.points[0], "2024-01-02", 1000, 1000, 1);
  expectPoint(r.points[1], "2024-01-03", 1050, 1000, 1.05);
  // The sale leaves the portfolio empty: (0 + 1100) / 1050 chains on to 1.10.
  expectPoint(r.points[2], "2024-01-04", 0, -100, 1.1);
  EXPECT_FALSE(r.points[2].hasHoldings);
  expectPoint(r.points[3], "2024-01-05", 0, -100, 1.1);
  // The dividend after the sale leaves as money paid out of an empty portfolio: no -100 %.
  expectPoint(r.points[4], "2024-01-08", 0, -105, 1.1);
  EXPECT_DOUBLE_EQ(r.points[4].income, 5);
  EXPECT_TRUE(r.points[4].skipped);
  // The dividend day is the one skipped day counted from index 0, and the return over the whole
  // series is 10 %.
  EXPECT_EQ(skippedDays(r.points, 0), 1);
  EXPECT_NEAR(timeWeightedReturn(r.points, 0), 10, 1e-9);
  EXPECT_EQ(
      perfSummaryText(r.points, 0, "", std::nullopt),
      "2024-01-02 to 2024-01-08:  value 0.00,  net invested -105.00,  gain +105.00,  time-weighted return +10.00%");
}

// Trace: the buy turns the 1000 of cash into 1000 of stock, so value is 1000. On Jan 4 the stock
// is worth 1210 and the cash is 500 - 200 = 300, for a value of 1510. On Jan 5 the 300 withdrawal
// leaves 1210, and (1210 + 300) / 1510 = 1, so the factor does not move.
TEST_F(PerformanceTest, DepositsAndWithdrawalsMidPeriodInACashPortfolio) {
  portfolio({txn(1, "2024-01-02", T::deposit, "", 0, 0, 0, 1000), txn(2, "2024-01-02", T::buy, "AAA", 10, 100),
             txn(3, "2024-01-04", T::deposit, "", 0, 0, 0, 500), txn(4, "2024-01-04", T::withdrawal, "", 0, 0, 0, 200),
             txn(5, "2024-01-05", T::withdrawal, "", 0, 0, 0, 300)},
            true);
  histories["AAA"] = closes({{"2024-01-02", 100}, {"2024-01-03", 110}, {"2024-01-04", 121}, {"2024-01-05", 121}});
  const PerfResult r = compute("2024-01-05");
  ASSERT_EQ(r.points.size(), 4u);
  // The buy is paid from the deposit: only the deposit is a flow.
  expectPoint(r.points[0], "2024-01-02", 1000, 1000, 1);
  expectPoint(r.points[1], "2024-01-03", 1100, 1000, 1.1);
  // Both ways on one day: (1510 + 200) / (1100 + 500).
  expectPoint(r.points[2], "2024-01-04", 1510, 1300, 1.1 * 1710 / 1600);
  expectPoint(r.points[3], "2024-01-05", 1210, 1000, 1.1 * 1710 / 1600);
}

// With no deposit to pay from, the 1000 buy counts as money put in from outside.
TEST_F(PerformanceTest, CashPortfolioWithoutADepositIsValuedAsPaidFromOutside) {
  portfolio({txn(1, "2024-01-02", T::buy, "AAA", 10, 100), txn(2, "2024-01-03", T::dividend, "AAA", 0, 0, 0, 7)}, true);
  histories["AAA"] = closes({{"2024-01-02", 100}, {"2024-01-03", 100}});
  const PerfResult r = compute("2024-01-03");
  expectPoint(r.points[0], "2024-01-02", 1000, 1000, 1);
  // The dividend leaves the portfolio: (1000 + 7) / 1000.
  expectPoint(r.points[1], "2024-01-03", 1000, 993, 1.007);
  EXPECT_DOUBLE_EQ(r.points[1].income, 7);
}

// The seventh txn argument is a commission: 10 x 100 + 1 = 1001 goes in and 10 x 102 - 1 = 1019
// comes out. The empty next day, with no money moving, is not marked skipped.
TEST_F(PerformanceTest, BuyAndSellOnTheSameDay) {
  portfolio({txn(1, "2024-01-02", T::buy, "AAA", 10, 100, 1), txn(2, "2024-01-02", T::sell, "AAA", 10, 102, 1)});
  histories["AAA"] = closes({{"2024-01-02", 101}, {"2024-01-03", 103}});
  const PerfResult r = compute("2024-01-03");
  // In 1001, out 1019, nothing left: 1019 / 1001.
  expectPoint(r.points[0], "2024-01-02", 0, -18, 1019.0 / 1001);
  EXPECT_FALSE(r.points[0].hasHoldings);
  EXPECT_FALSE(r.points[1].skipped);
}

// The 2:1 split makes 20 shares, and 20 x 52 = 1040; no money moves, so the factor is 1040 / 1000.
TEST_F(PerformanceTest, SplitMultipliesTheSharesOnItsDay) {
  Transaction split = test::splitTxn(2, "2024-01-03", "AAA", 2);
  portfolio({txn(1, "2024-01-02", T::buy, "AAA", 10, 100), split});
  histories["AAA"] = closes({{"2024-01-02", 100}, {"2024-01-03", 52}});
  const PerfResult r = compute("2024-01-03");
  expectPoint(r.points[1], "2024-01-03", 1040, 1000, 1.04);
}

// The points fit a value of twice the proceeds minus shares times close: 1000 - 500 = 500 at 50,
// and 1000 - 450 = 550 at 45.
TEST_F(PerformanceTest, ShortSaleOutsideCashIsValuedAgainstItsProceeds) {
  portfolio({txn(1, "2024-01-02", T::shortsell, "SHT", 10, 50), txn(2, "2024-01-04", T::buytocover, "SHT", 10, 45)});
  histories["SHT"] = closes({{"2024-01-02", 50}, {"2024-01-03", 45}, {"2024-01-04", 45}});
  const PerfResult r = compute("2024-01-04");
  expectPoint(r.points[0], "2024-01-02", 500, 500, 1);
  expectPoint(r.points[1], "2024-01-03", 550, 500, 1.1);
  // Covering takes out 2 x 500 - 450.
  expectPoint(r.points[2], "2024-01-04", 0, -50, 1.1);
}

// On Jan 2 XYZ has no history and is valued at its trade price: 10 x 20 + 100 = 300. The points
// are Jan 2 to 4, from the AAA closes, plus the last day, Jan 5. NOP has an empty history, and
// withoutHistory lists it sorted by name beside XYZ.
TEST_F(PerformanceTest, SymbolsWithoutHistoryUseTheLastTradePriceAndAreListed) {
  portfolio({txn(1, "2024-01-02", T::buy, "AAA", 1, 100), txn(2, "2024-01-02", T::buy, "XYZ", 10, 20),
             txn(3, "2024-01-03", T::buy, "XYZ", 10, 30), txn(4, "2024-01-03", T::sharesin, "NOP", 5)});
  histories["AAA"] = closes({{"2024-01-02", 100}, {"2024-01-03", 100}, {"2024-01-04", 100}});
  histories["NOP"] = {};
  const PerfResult r = compute("2024-01-05");
  ASSERT_EQ(r.points.size(), 4u);
  expectPoint(r.points[0], "2024-01-02", 300, 300, 1);
  // XYZ at 30 from the second buy; NOP came in without any price and adds nothing.
  expectPoint(r.points[1], "2024-01-03", 700, 600, 700.0 / 600);
  expectPoint(r.points[3], "2024-01-05", 700, 600, 700.0 / 600);
  EXPECT_EQ(r.withoutHistory, (std::vector<std::string>{"NOP", "XYZ"}));
}

// With no histories at all, the only points are the two transaction days and the last day. On Jan
// 9 there are 20 shares at the latest price of 30, for 600 against 500 put in.
TEST_F(PerformanceTest, WithoutHistoriesTheTransactionDaysAndTodayAreValued) {
  portfolio({txn(1, "2024-01-02", T::buy, "XYZ", 10, 20), txn(2, "2024-01-09", T::buy, "XYZ", 10, 30)});
  const PerfResult r = compute("2024-01-20");
  ASSERT_EQ(r.points.size(), 3u);
  expectPoint(r.points[1], "2024-01-09", 600, 500, 600.0 / 500);
  expectPoint(r.points[2], "2024-01-20", 600, 500, 600.0 / 500);
}

// The period is counted back from the last point, Mar 31. One month back lands on Feb 29, three
// months on Dec 31, and year-to-date on Jan 1. Ten years and all both reach back past the data and
// give the first point's day. The base index is the last point on or before the start: index 0 for
// Jan 1 and index 3 (Mar 28) for Mar 30.
TEST(PerfView, PeriodStartsAndTheBaseSkipsLeadingEmptyDays) {
  std::vector<PerfPoint> points;
  for (const char* date : {"2023-12-29", "2024-01-02", "2024-02-29", "2024-03-28", "2024-03-31"})
    points.push_back({day(date), 100, 100, 0, 1, true, false});
  struct Case {
    PerfPeriod period;
    const char* start;
  };
  const Case cases[] = {{PerfPeriod::month1, "2024-02-29"},
                        {PerfPeriod::months3, "2023-12-31"},
                        {PerfPeriod::yearToDate, "2024-01-01"},
                        {PerfPeriod::years10, "2023-12-29"},
                        {PerfPeriod::all, "2023-12-29"}};
  // Streaming perfPeriodText names the period in a failure message.
  for (const Case& c : cases) EXPECT_EQ(periodStart(c.period, points), day(c.start)) << perfPeriodText(c.period);
  EXPECT_EQ(basePointIndex(points, day("2024-01-01")), 0u);
  EXPECT_EQ(basePointIndex(points, day("2024-03-30")), 3u);

  points[0].hasHoldings = points[1].hasHoldings = false;
  points[0].value = points[1].value = 0;
  // Once the first two points have no holdings and no value, the base moves past them to index 2.
  EXPECT_EQ(basePointIndex(points, periodStart(PerfPeriod::all, points)), 2u);
}

// Points are built as day, value, net invested, income, factor, holdings, skipped. From base 1,
// growth has one entry per point from the base on. The base price is Jan 3's adjusted 40, so Jan 4
// gives 60 / 40 - 1 = 50 %. In return mode y1 on Jan 4 is 1.21 / 1.1 - 1 = 10 %.
TEST(PerfView, ReturnModeChartsAgainstABenchmarkThatStartsLate) {
  std::vector<PerfPoint> points = {{day("2024-01-02"), 1000, 1000, 0, 1.0, true, false},
                                   {day("2024-01-03"), 1100, 1000, 0, 1.1, true, false},
                                   {day("2024-01-04"), 1210, 1000, 0, 1.21, true, false}};
  std::vector<PricePoint> spy = {{day("2024-01-03"), 50, 40}, {day("2024-01-04"), 60, 0}};
  const auto growth = benchmarkGrowth(points, 1, spy);
  ASSERT_EQ(growth.size(), 2u);
  EXPECT_DOUBLE_EQ(*growth[0], 0);
  EXPECT_DOUBLE_EQ(*growth[1], 50);  // 60 (no adjusted close) against 40
  const auto chart = perfChartPoints(points, 1, true, growth);
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_NEAR(chart[1].y1, 10, 1e-9);
  EXPECT_TRUE(chart[1].hasY2);

  // Based before the benchmark's first day: its first price is the base; no price yet, no y2.
  const auto early = benchmarkGrowth(points, 0, spy);
  EXPECT_FALSE(early[0].has_value());
  EXPECT_DOUBLE_EQ(*early[2], 50);
  EXPECT_FALSE(perfChartPoints(points, 0, true, early)[0].hasY2);
  // A benchmark that failed has no list: no second series at all.
  for (const auto& g : benchmarkGrowth(points, 0, {})) EXPECT_FALSE(g.has_value());
  // In value mode y1 is the value and y2 is net invested.
  const auto value = perfChartPoints(points, 0, false, {});
  EXPECT_DOUBLE_EQ(value[2].y1, 1210);
  EXPECT_DOUBLE_EQ(value[2].y2, 1000);
}

// Cases pinned here: symbols are sorted and listed once each, and the benchmark's own symbol is
// left out. After six symbols the list ends in "...". The day count reads "day" or "days" to
// match, and the parts are joined by two spaces. An empty symbol list, no missing benchmark and no
// skipped days give "".
TEST(PerfView, StatusListsUpToSixSymbolsAMissingBenchmarkAndSkippedDays) {
  EXPECT_EQ(perfStatusText({}, "SPY", false, 0), "");
  EXPECT_EQ(perfStatusText({}, "SPY", true, 0), "Benchmark SPY not found.");
  EXPECT_EQ(perfStatusText({"B", "A", "SPY", "A"}, "SPY", true, 0),
            "No price history for A, B: valued at the last transaction price.  Benchmark SPY not found.");
  EXPECT_EQ(perfStatusText({"G", "F", "E", "D", "C", "B", "A"}, "", false, 0),
            "No price history for A, B, C, D, E, F, ...: valued at the last transaction price.");
  EXPECT_EQ(perfStatusText({}, "", false, 1),
            "1 day without a value at the start left out of the time-weighted return.");
  EXPECT_EQ(perfStatusText({}, "SPY", true, 2),
            "Benchmark SPY not found.  2 days without a value at the start left out of the time-weighted return.");
}

// The boundaries pinned here are 330/331 and 3620/3621; the other counts only fix the range at
// those sizes.
TEST(PerfView, LoaderRangeFollowsTheHistoryLength) {
  const std::pair<int, int> cases[] = {{0, 6}, {330, 6}, {331, 7}, {1065, 7}, {1795, 8}, {3620, 9}, {3621, 10}};
  for (const auto& [days, range] : cases) EXPECT_EQ(historyLoaderRange(days), range) << days;
}

}  // namespace
}  // namespace pv
