/*
 * Tests reportRowLook and reportCellInk, which choose a row's fill, ink, bold and italic from its
 * kind, flags and sign. Also tested are reportCellSpan, for how far a text runs over empty cells
 * to its right, and reportNode, for which node an id resolves to.
 */
#include "reports/report_row_look.h"
#include "report_fixture.h"
#include "reports/report_builders.h"

using namespace pv;

namespace {

// Gain / Loss shaped: Gain and Gain % (7, 8) coloured by sign.
Report signedReport() {
  // Ten columns so that sign columns 7 and 8 exist. The rows have no cells, so only their kind,
  // sign value and flags matter.
  Report r;
  r.columns.assign(10, "c");
  r.signColumns = {7, 8};
  r.addRow(cellsOf(std::string("Closed positions")), kRowHeading, 0, 0);
  r.addRow({}, kRowOrdinary, 5, 0);              // gain, still held
  r.addRow({}, kRowOrdinary, 5, kFlagInactive);  // gain, symbol sold out
  r.addRow({}, kRowOrdinary, -5, kFlagShort);    // loss on a short
  r.addRow({}, kRowOrdinary, -5, kFlagShort | kFlagAlert | kFlagCachedQuote);
  r.addRow({}, kRowTotal, -1, 0);
  // 1e-12 lies inside the sign tolerance, so the row's sign is 0 and its gain ink stays normal.
  r.addRow({}, kRowOrdinary, 1e-12, 0);  // no sign
  return r;
}

}  // namespace

// The cases pin these rules. Headings and totals are bold. The inactive flag inks the whole row,
// sign columns included. The short flag gives the short fill, and an alert in row 4 takes over
// that fill; row 4 also prints in italic. Sign columns take the ink of the row's sign, and other
// columns keep the row's ink.
TEST(ReportRowLook, FillsInkAndFontsByKindFlagsAndSign) {
  const Report r = signedReport();
  struct Case {
    size_t row;
    ReportFill fill;
    ReportInk rowInk, gainInk;
    bool bold, italic;
  } cases[] = {
      {0, ReportFill::heading, ReportInk::normal, ReportInk::normal, true, false},
      {1, ReportFill::window, ReportInk::normal, ReportInk::positive, false, false},
      {2, ReportFill::window, ReportInk::inactive, ReportInk::inactive, false, false},
      {3, ReportFill::shortPosition, ReportInk::normal, ReportInk::negative, false, false},
      {4, ReportFill::firedAlert, ReportInk::normal, ReportInk::negative, false, true},
      {5, ReportFill::total, ReportInk::normal, ReportInk::negative, true, false},
      {6, ReportFill::window, ReportInk::normal, ReportInk::normal, false, false},
  };
  for (const Case& c : cases) {
    const ReportRowLook look = reportRowLook(r, c.row);
    EXPECT_EQ(look.fill, c.fill) << c.row;
    EXPECT_EQ(look.ink, c.rowInk) << c.row;
    EXPECT_EQ(look.bold, c.bold) << c.row;
    EXPECT_EQ(look.italic, c.italic) << c.row;
    EXPECT_EQ(reportCellInk(r, c.row, 7), c.gainInk) << c.row;
    EXPECT_EQ(reportCellInk(r, c.row, 8), c.gainInk) << c.row;
    EXPECT_EQ(reportCellInk(r, c.row, 6), c.rowInk) << c.row;  // not a sign column
  }
}

using ReportNodeTest = test::ReportTest;

// The income line and the realized terms run over the empty cells after Name; a heading over the
// whole row; a right-aligned total and every ordinary cell keep to their column.
TEST_F(ReportNodeTest, HeadingAndTotalTextsRunOverTheEmptyCellsAfterThem) {
  add(a, {test::txn(0, "2024-01-02", TransactionType::buy, "AAPL", 10, 100),
          test::txn(0, "2024-03-01", TransactionType::sell, "AAPL", 4, 120),
          test::txn(0, "2024-04-01", TransactionType::dividend, "AAPL", 0, 0, 0, 3)});
  // Ten shares bought at 100, four sold at 120 and a dividend of 3, reported over all dates as of
  // 2024-06-01.
  const Report gains = buildGainLossReport(store, *group, quotes, 0, 0, parseDate("2024-06-01"));
  const size_t closed = rowOf(gains, "Closed positions"), lot = closed + 1;
  const size_t realized = rowOf(gains, "Realized total"), income = rowOf(gains, "Income");
  const struct {
    size_t row, column, span;
  } cases[] = {{closed, 0, 10}, {realized, 0, 1}, {realized, 1, 4}, {realized, 5, 1},
               {income, 1, 6},  {income, 7, 1},   {lot, 1, 1},      {lot, 3, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(reportCellSpan(gains, c.row, c.column), c.span) << gains.cell(c.row, 0) << " column " << c.column;

  // The last row of the transactions report is its total.
  const Report transactions = buildTransactionsReport(store, *group, 0, 0);
  const size_t total = transactions.rowCount() - 1;
  EXPECT_EQ(reportCellSpan(transactions, total, 2), 2u);  // "Total" over the empty Symbol
  EXPECT_EQ(reportCellSpan(transactions, total, 9), 1u);  // Cash is right-aligned; Note stays empty
}

// A portfolio or group id resolves to that node. A watchlist, the watchlists root, 0 or an unknown
// id resolves to the portfolios root.
TEST_F(ReportNodeTest, WatchlistsMissingAndNoNodeMeanThePortfoliosRoot) {
  Node* watch = store.addNode(store.watchlists(), NodeKind::watchlist, "Ideas");
  EXPECT_EQ(&reportNode(store, a->id), a);
  EXPECT_EQ(&reportNode(store, group->id), group);
  EXPECT_EQ(&reportNode(store, watch->id), &store.portfolios());
  EXPECT_EQ(&reportNode(store, store.watchlists().id), &store.portfolios());
  EXPECT_EQ(&reportNode(store, 0), &store.portfolios());
  EXPECT_EQ(&reportNode(store, 987654), &store.portfolios());
}
