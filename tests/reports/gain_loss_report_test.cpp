/*
 * Tests the gain/loss report over the fixture's group with the as-of day fixed at 2025-06-30. The
 * report lists closed lots and a realized total, then open lots and an unrealized total, then an
 * income row. The tests check cell texts, row kinds, flags and signs, including texts made after
 * the store has changed.
 */
#include "report_fixture.h"
#include "reports/report_builders.h"

namespace pv {
namespace {

using test::day;
using test::txn;
using T = TransactionType;

class GainLossReportTest : public test::ReportTest {
 protected:
  // Bounds of 0 leave that side open; both at 0 give the "All dates" subtitle.
  Report build(DayNumber from = 0, DayNumber to = 0) {
    return buildGainLossReport(store, *group, quotes, from, to, day("2025-06-30"));
  }
};

TEST_F(GainLossReportTest, ClosedLotsTotalsTermsAndGreyForSymbolsNoLongerHeld) {
  add(a, {txn(1, "2023-01-10", T::buy, "HELD", 10, 10), txn(2, "2024-03-01", T::sell, "HELD", 4, 15),
          txn(3, "2024-02-01", T::buy, "GONE", 5, 20), txn(4, "2024-02-20", T::sell, "GONE", 5, 18)});
  quote("HELD", 16);
  store.setName("GONE", "Gone Inc");
  const Report r = build();
  EXPECT_EQ(r.title, "Gain/Loss - Family");
  EXPECT_EQ(r.subtitle, "All dates (closed lots by sale date; open positions at the last price)");
  // Only the gain and gain-percent columns are coloured by sign.
  EXPECT_EQ(r.signColumns, (std::vector<int>{7, 8}));
  EXPECT_EQ(column(r, 0), (std::vector<std::string>{"Closed positions", "GONE", "HELD", "Realized total",
                                                    "Open positions", "HELD", "Unrealized total", "Income"}));
  // Kind 1 marks a section heading, 0 a lot row and 2 a total row.
  EXPECT_EQ(kindsOf(r), (std::vector<int>{1, 0, 0, 2, 1, 0, 2, 2}));

  // GONE cost 5 x 20 = 100 and sold for 5 x 18 = 90, a loss of -10 or -10%. It was held under a
  // year, so the term is Short. It is flagged inactive because no shares remain.
  EXPECT_EQ(r.rowCells(1), (std::vector<std::string>{"GONE", "Gone Inc", "2024-02-01", "2024-02-20", "5", "100.00", "90.00",
                                                 "-10.00", "-10.00%", "Short"}));
  EXPECT_EQ(r.rowFlags(1), kFlagInactive);
  EXPECT_EQ(r.rowSign(1), -1);
  // The HELD sale gains 4 x (15 - 10) = 20, and it was held over a year, so the term is Long.
  EXPECT_EQ(r.cell(2, 7), "20.00");
  EXPECT_EQ(r.cell(2, 9), "Long");
  EXPECT_EQ(r.rowFlags(2), 0);

  // The realized total sums cost 100 + 40 = 140 and proceeds 90 + 60 = 150, so the gain is 10 /
  // 140 = 7.14%.
  EXPECT_EQ(r.cell(3, 1), "Short-term -10.00, long-term 20.00");
  EXPECT_EQ(r.cell(3, 5), "140.00");
  EXPECT_EQ(r.cell(3, 6), "150.00");
  EXPECT_EQ(r.cell(3, 8), "7.14%");
  EXPECT_EQ(r.rowSign(3), 1);

  // The open lot is the 6 shares left at cost 60, worth 6 x 16 = 96, a gain of 36 or 60%. It has
  // no sale date.
  EXPECT_EQ(r.rowCells(5),
            (std::vector<std::string>{"HELD", "", "2023-01-10", "", "6", "60.00", "96.00", "36.00", "60.00%", "Long"}));
  EXPECT_EQ(r.cell(6, 7), "36.00");
}

// Lot rows make their texts when shown, perhaps long after the report was made: they show the
// names, prices and holdings of the moment it was made.
TEST_F(GainLossReportTest, TextsMadeLaterShowTheMomentTheReportWasMade) {
  add(a, {txn(1, "2023-01-10", T::buy, "HELD", 10, 10), txn(2, "2024-03-01", T::sell, "HELD", 4, 15)});
  quote("HELD", 16);
  store.setName("HELD", "Held Co");
  const Report r = build();
  // The renaming, new quote and later sale must not reach the texts of the report already built.
  store.setName("HELD", "Renamed");
  quote("HELD", 99);
  add(a, {txn(3, "2024-04-01", T::sell, "HELD", 6, 20)});
  EXPECT_EQ(r.rowCells(1), (std::vector<std::string>{"HELD", "Held Co", "2023-01-10", "2024-03-01", "4", "40.00", "60.00",
                                                  "20.00", "50.00%", "Long"}));
  EXPECT_EQ(r.rowCells(4), (std::vector<std::string>{"HELD", "Held Co", "2023-01-10", "", "6", "60.00", "96.00", "36.00",
                                                  "60.00%", "Long"}));
}

TEST_F(GainLossReportTest, SaleDatesOnTheBoundsAreIncludedAndTheRealizedRowStaysWhenNoneClosed) {
  add(a, {txn(1, "2024-01-02", T::buy, "AAA", 30, 10), txn(2, "2024-02-01", T::sell, "AAA", 10, 11),
          txn(3, "2024-02-10", T::sell, "AAA", 10, 12), txn(4, "2024-02-11", T::sell, "AAA", 10, 13)});
  // Sales on both bounds are in, while the sale on 2024-02-11 falls outside.
  const Report inside = build(day("2024-02-01"), day("2024-02-10"));
  EXPECT_EQ(inside.subtitle.substr(0, 24), "2024-02-01 to 2024-02-10");
  EXPECT_EQ(column(inside, 3)[1], "2024-02-01");
  EXPECT_EQ(column(inside, 3)[2], "2024-02-10");
  EXPECT_EQ(inside.cell(3, 0), "Realized total");

  const Report none = build(day("2024-03-01"), 0);
  EXPECT_EQ(column(none, 0), (std::vector<std::string>{"Closed positions", "Realized total", "Open positions",
                                                       "Unrealized total", "Income"}));
  // With no sale in range the realized total stays, with a 0.00 gain and no percent.
  EXPECT_EQ(none.cell(1, 7), "0.00");
  EXPECT_EQ(none.cell(1, 8), "");
}

TEST_F(GainLossReportTest, OpenLotWithoutAQuoteStaysOutOfTheTotals) {
  add(a, {txn(1, "2024-01-02", T::buy, "QQQ", 2, 50), txn(2, "2024-01-03", T::buy, "NOQ", 3, 10)});
  add(b, {txn(3, "2024-01-04", T::buy, "QQQ", 1, 70)});
  // The quote is marked cached and an alert is set on QQQ, which give the two flags checked below.
  quote("QQQ", 60, true);
  store.alerts().push_back({1, "QQQ", AlertField::last, false, 55, 0, true, "", false, "", 0});
  const Report r = build();
  const size_t noq = rowOf(r, "NOQ");
  // A lot without a quote shows "no quote", has no gain or sign, and stays out of the totals.
  EXPECT_EQ(r.cell(noq, 6), "no quote");
  EXPECT_EQ(r.cell(noq, 7), "");
  EXPECT_EQ(r.rowSign(noq), 0);
  const size_t qqq = rowOf(r, "QQQ");
  // The QQQ lot from the second portfolio follows the first directly.
  EXPECT_EQ(r.cell(qqq + 1, 2), "2024-01-04");
  EXPECT_EQ(r.rowFlags(qqq), kFlagAlert | kFlagCachedQuote);
  const size_t total = rowOf(r, "Unrealized total");
  // Cost is 2 x 50 + 70 = 170 and value is 3 x 60 = 180, so the gain is 10, and 10 / 170 = 5.88%.
  EXPECT_EQ(r.cell(total, 5), "170.00");
  EXPECT_EQ(r.cell(total, 6), "180.00");
  EXPECT_EQ(r.cell(total, 7), "10.00");
  EXPECT_EQ(r.cell(total, 8), "5.88%");
}

TEST_F(GainLossReportTest, ShortPositionsAreFlaggedAndGainAgainstTheProceeds) {
  add(a, {txn(1, "2024-01-02", T::shortsell, "SHT", 10, 50), txn(2, "2024-02-01", T::buytocover, "SHT", 4, 40)});
  quote("SHT", 45);
  const Report r = build();
  const size_t closed = rowOf(r, "SHT");
  EXPECT_EQ(r.cell(closed, 1), "(short)");
  // Covering 4 shares sold short at 50 for 40 each gains 4 x 10 = 40.
  EXPECT_EQ(r.cell(closed, 7), "40.00");
  EXPECT_EQ(r.rowFlags(closed), kFlagShort);
  EXPECT_EQ(r.cell(closed, 9), "Short");
  const size_t open = rowOf(r, "SHT", closed + 1);
  EXPECT_EQ(r.cell(open, 4), "-6");
  // The 6 shares still short are worth -6 x 45 = -270 against proceeds of 300, a gain of 30 or
  // 10%.
  EXPECT_EQ(r.cell(open, 6), "-270.00");
  EXPECT_EQ(r.cell(open, 7), "30.00");
  EXPECT_EQ(r.cell(open, 8), "10.00%");
  EXPECT_EQ(r.rowFlags(open), kFlagShort);
  EXPECT_EQ(r.rowSign(open), 1);
}

TEST_F(GainLossReportTest, IncomeOfTheRangeByKind) {
  add(a,
      {txn(1, "2024-01-02", T::buy, "DIV", 10, 10), txn(2, "2024-02-01", T::dividend, "DIV", 0, 0, 0, 5),
       txn(3, "2024-02-02", T::reinvest, "DIV", 1, 12), txn(4, "2024-02-03", T::reinvest, "DIV", 1, 12, 0, 11),
       test::distribution(5, "2024-02-04", "DIV", DistributionKind::cgshort, 3),
       test::distribution(6, "2024-02-05", "DIV", DistributionKind::roc, 100),
       txn(7, "2024-02-06", T::interest, "", 0, 0, 0, 0.5), txn(8, "2025-01-01", T::dividend, "DIV", 0, 0, 0, 1000)});
  // Dividends are 5 + 12 + 11 = 28: the first reinvestment counts 1 x 12, and the one with an
  // amount counts its 11. Of the distributions only the short-term gain of 3 counts, not the
  // return of capital. The 2025 dividend is outside the range, so the total is 31.50.
  const Report r = build(day("2024-02-01"), day("2024-12-31"));
  EXPECT_EQ(r.cell(r.rowCount() - 1, 1), "Dividends 28.00, distributions 3.00, interest 0.50");
  EXPECT_EQ(r.cell(r.rowCount() - 1, 7), "31.50");
  EXPECT_EQ(r.rowSign(r.rowCount() - 1), 1);
}

}  // namespace
}  // namespace pv
