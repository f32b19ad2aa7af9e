/*
 * Tests buildTransactionsReport on the fixture's group and portfolios: rows in date order within
 * inclusive bounds, the cells each transaction type fills, and the closing total row.
 */
#include "report_fixture.h"
#include "reports/report_builders.h"

namespace pv {
namespace {

using test::day;
using test::txn;
using T = TransactionType;

class TransactionsReportTest : public test::ReportTest {};

// Trace: the Jan 31 deposit and the Mar 2 fee fall outside the bounds. The buy is 10 x 12.5 = 125
// plus 1 commission, so cash is -126. The sell is 4 x 20 = 80 less 2, so cash is 78. The total is
// -126 + 7.25 + 3 + 78 = -37.75. On Feb 1, Alpha's buy comes before Beta's dividend.
TEST_F(TransactionsReportTest, RowsOfAllPortfoliosInDateOrderWithInclusiveBounds) {
  add(a, {txn(10, "2024-01-31", T::deposit, "", 0, 0, 0, 5000), txn(11, "2024-02-01", T::buy, "AAA", 10, 12.5, 1),
          txn(12, "2024-03-01", T::sell, "AAA", 4, 20, 2)});
  add(b, {txn(20, "2024-02-01", T::dividend, "BBB", 0, 0, 0, 7.25), txn(21, "2024-02-15", T::interest, "", 0, 0, 0, 3),
          txn(22, "2024-03-02", T::fee, "", 0, 0, 0, 4)});
  store.setName("AAA", "Alpha Corp");

  const Report r = buildTransactionsReport(store, *group, day("2024-02-01"), day("2024-03-01"));
  EXPECT_EQ(r.title, "Transactions - Family");
  EXPECT_EQ(r.subtitle, "2024-02-01 to 2024-03-01");
  EXPECT_EQ(column(r, 0), (std::vector<std::string>{"2024-02-01", "2024-02-01", "2024-02-15", "2024-03-01", ""}));
  EXPECT_EQ(r.rowCells(0), (std::vector<std::string>{"2024-02-01", "Alpha", "Buy", "AAA", "Alpha Corp", "10", "12.50",
                                                 "1.00", "125.00", "-126.00", ""}));
  EXPECT_EQ(r.cell(1, 1), "Beta");
  EXPECT_EQ(r.cell(1, 8), "7.25");
  EXPECT_EQ(r.cell(3, 8), "80.00");
  EXPECT_EQ(r.cell(3, 9), "78.00");
  EXPECT_EQ(r.rowCells(r.rowCount() - 1),
            (std::vector<std::string>{"", "", "Total", "", "4 transactions", "", "", "", "", "-37.75", ""}));
  EXPECT_EQ(kindsOf(r), (std::vector<int>{0, 0, 0, 0, 2}));
  EXPECT_EQ(signsOf(r), (std::vector<int>(5, 0)));
  EXPECT_TRUE(r.signColumns.empty());
}

// A distribution shows its kind in the type cell, and a note keeps its comma. A split shows its
// ratio in the amount cell and no shares. Shares in and reinvest show no price. The CSV header
// starts after three leading bytes.
TEST_F(TransactionsReportTest, CellsOfSplitsDistributionsAndTransfers) {
  Transaction roc = test::distribution(1, "2024-01-02", "CCC", DistributionKind::roc, 12);
  roc.note = "return, of capital";
  add(a, {test::splitTxn(2, "2024-01-03", "CCC", 1.5), roc, txn(3, "2024-01-04", T::sharesin, "CCC", 5, 0, 0, 100),
          txn(4, "2024-01-05", T::reinvest, "CCC", 2, 0, 0, 30)});
  const Report r = buildTransactionsReport(store, *a, 0, 0);
  EXPECT_EQ(r.subtitle, "All dates");
  ASSERT_EQ(r.rowCount(), 5u);
  EXPECT_EQ(r.cell(0, 2), "Distribution (Return of capital)");
  EXPECT_EQ(r.cell(0, 10), "return, of capital");
  EXPECT_EQ(r.cell(1, 8), "1.5 : 1");
  EXPECT_EQ(r.cell(1, 5), "");
  EXPECT_EQ(r.cell(2, 5), "5");
  EXPECT_EQ(r.cell(2, 6), "");
  EXPECT_EQ(r.cell(2, 8), "100.00");
  EXPECT_EQ(r.cell(3, 6), "");
  EXPECT_EQ(reportCsv(r).substr(3, 5), "Date,");
}

// An empty portfolio still gets its total row, with a zero count and zero cash.
TEST_F(TransactionsReportTest, EmptyNodeHasOnlyTheTotalRow) {
  const Report r = buildTransactionsReport(store, *b, day("2024-01-01"), 0);
  EXPECT_EQ(r.subtitle, "From 2024-01-01");
  ASSERT_EQ(r.rowCount(), 1u);
  EXPECT_EQ(r.cell(0, 4), "0 transactions");
  EXPECT_EQ(r.cell(0, 9), "0.00");
}

}  // namespace
}  // namespace pv
