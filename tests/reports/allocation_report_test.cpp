/*
 * Tests the allocation report over the fixture's group, grouped by symbol, by category and by
 * portfolio. SetUp gives the first portfolio cash tracking and an overdraft. It gives the second a
 * holding without a quote and a short sale, and quotes three symbols. Each test builds a report
 * and checks its group rows, which always come before one closing Total row.
 */
#include "report_fixture.h"
#include "reports/report_builders.h"

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

class AllocationReportTest : public test::ReportTest {
 protected:
  void SetUp() override {
    a->trackCash = true;
    // Alpha spends more than it deposited: its cash is -100.
    add(a, {txn(1, "2024-01-02", T::deposit, "", 0, 0, 0, 1000), txn(2, "2024-01-03", T::buy, "AAA", 10, 50),
            txn(3, "2024-01-04", T::buy, "BBB", 12, 50)});
    add(b, {txn(4, "2024-01-05", T::buy, "AAA", 10, 40), txn(5, "2024-01-06", T::buy, "NOQ", 1, 10),
            txn(6, "2024-01-07", T::shortsell, "SHT", 5, 20)});
    a->categories["AAA"] = "Stocks";
    b->categories["AAA"] = "Stocks";
    quote("AAA", 60);
    quote("BBB", 55);
    quote("SHT", 10);
  }
  // Builds over the fixture's group with its quotes.
  Report build(AllocationGrouping by) { return buildAllocationReport(store, *group, quotes, by); }
  struct Expected {
    std::string key;
    std::string value;
    std::string cost;
    std::string weight;
  };
  // The rows are the expected groups in order followed by the total row, hence size + 1. Columns
  // 0, 2, 3 and 5 hold key, market value, cost and weight.
  static void expectGroups(const Report& r, const std::vector<Expected>& expected) {
    ASSERT_EQ(r.rowCount(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].key);
      EXPECT_EQ(r.cell(i, 0), expected[i].key);
      EXPECT_EQ(r.cell(i, 2), expected[i].value);
      EXPECT_EQ(r.cell(i, 3), expected[i].cost);
      EXPECT_EQ(r.cell(i, 5), expected[i].weight);
    }
  }
};

// Values: AAA 1200 (cost 900), BBB 660 (600), SHT -50 (cost -100), cash -100; total 1710.
TEST_F(AllocationReportTest, BySymbolWithShortsNegativeCashAndAHoldingWithoutAQuote) {
  const Report r = build(AllocationGrouping::symbol);
  EXPECT_EQ(r.title, "Allocation - Family");
  EXPECT_EQ(r.subtitle, "By symbol, at the last price");
  EXPECT_EQ(r.columns, (std::vector<std::string>{"Symbol", "Name", "Market Value", "Cost", "Gain", "Weight"}));
  // AAA is (10+10) x 60 = 1200 at cost 500+400. SHT is -5 x 10 = -50 against proceeds of 100,
  // shown as cost -100. Weight is value over the total of 1710, so 1200/1710 = 70.18%. NOQ has no
  // quote and is left out of the rows and the total.
  expectGroups(r, {{"AAA", "1,200.00", "900.00", "70.18%"},
                   {"BBB", "660.00", "600.00", "38.60%"},
                   {"SHT", "-50.00", "-100.00", "-2.92%"},
                   {"Cash", "-100.00", "-100.00", "-5.85%"}});
  // The short row's gain is -50 - (-100) = 50, so its sign is positive.
  EXPECT_EQ(r.cell(2, 1), "(short)");
  EXPECT_EQ(r.rowFlags(2), kFlagShort);
  EXPECT_EQ(r.rowSign(2), 1);
  EXPECT_EQ(r.rowCells(r.rowCount() - 1), (std::vector<std::string>{"Total", "1 holdings without a quote are left out", "1,710.00",
                                                     "1,300.00", "410.00", "100.00%"}));
  EXPECT_EQ(r.rowKind(r.rowCount() - 1), kRowTotal);
}

TEST_F(AllocationReportTest, ByCategoryPutsUncategorisedHoldingsIntoOthers) {
  const Report r = build(AllocationGrouping::category);
  EXPECT_EQ(r.columns[0], "Category");
  EXPECT_EQ(r.subtitle, "By category, at the last price");
  // Others is BBB 660 plus SHT -50 = 610, at cost 600 - 100 = 500.
  expectGroups(r, {{"Stocks", "1,200.00", "900.00", "70.18%"},
                   {"Others", "610.00", "500.00", "35.67%"},
                   {"Cash", "-100.00", "-100.00", "-5.85%"}});
  EXPECT_EQ(r.cell(0, 1), "");
  EXPECT_EQ(r.rowFlags(0), 0);
}

TEST_F(AllocationReportTest, ByPortfolioLabelsNamesakesWithTheirPath) {
  Node* other = store.addNode(store.portfolios(), NodeKind::group, "Other");
  // A second portfolio named Alpha sits outside the fixture's group, so the first report does not
  // count it.
  Node* twin = store.addNode(*other, NodeKind::portfolio, "Alpha");
  add(twin, {txn(7, "2024-01-08", T::buy, "BBB", 1, 50)});
  const Report byName = build(AllocationGrouping::portfolio);
  EXPECT_EQ(byName.columns[0], "Portfolio");
  // Alpha is AAA 600 plus BBB 660 = 1260; Beta is AAA 600 plus SHT -50 = 550.
  expectGroups(byName, {{"Alpha", "1,260.00", "1,100.00", "73.68%"},
                        {"Beta", "550.00", "300.00", "32.16%"},
                        {"Cash", "-100.00", "-100.00", "-5.85%"}});

  const Report r = buildAllocationReport(store, store.portfolios(), quotes, AllocationGrouping::portfolio);
  // Built over all portfolios, the two Alphas are told apart by their paths, while Beta keeps its
  // plain name.
  EXPECT_EQ(column(r, 0), (std::vector<std::string>{"Portfolios / Family / Alpha", "Beta", "Portfolios / Other / Alpha",
                                                    "Cash", "Total"}));
}

TEST_F(AllocationReportTest, NothingHeldGivesAnEmptyTotalRow) {
  const Report r = buildAllocationReport(store, *store.addNode(*group, NodeKind::portfolio, "Empty"), quotes,
                                         AllocationGrouping::symbol);
  // With nothing held only the total row remains, with zero amounts and an empty weight.
  EXPECT_EQ(rowsOf(r), (std::vector<std::vector<std::string>>{{"Total", "", "0.00", "0.00", "0.00", ""}}));
}

}  // namespace
}  // namespace pv
