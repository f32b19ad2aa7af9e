#include "reports/report_row_look.h"
#include "report_fixture.h"
#include "reports/report_builders.h"

using namespace pv;

namespace {

// Gain / Loss shaped: Gain and Gain % (7, 8) coloured by sign.
Report signedReport() {
  Report r;
  r.columns.assign(10, "c");
  r.signColumns = {7, 8};
  r.addRow(cellsOf(std::string("Closed positions")), kRowHeading, 0, 0);
  r.addRow({}, kRowOrdinary, 5, 0);              // gain, still held
  r.addRow({}, kRowOrdinary, 5, kFlagInactive);  // gain, symbol sold out
  r.addRow({}, kRowOrdinary, -5, kFlagShort);    // loss on a short
  r.addRow({}, kRowOrdinary, -5, kFlagShort | kFlagAlert | kFlagCachedQuote);
  r.addRow({}, kRowTotal, -1, 0);
  r.addRow({}, kRowOrdinary, 1e-12, 0);  // no sign
  return r;
}

}  // namespace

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

TEST_F(ReportNodeTest, WatchlistsMissingAndNoNodeMeanThePortfoliosRoot) {
  Node* watch = store.addNode(store.watchlists(), NodeKind::watchlist, "Ideas");
  EXPECT_EQ(&reportNode(store, a->id), a);
  EXPECT_EQ(&reportNode(store, group->id), group);
  EXPECT_EQ(&reportNode(store, watch->id), &store.portfolios());
  EXPECT_EQ(&reportNode(store, store.watchlists().id), &store.portfolios());
  EXPECT_EQ(&reportNode(store, 0), &store.portfolios());
  EXPECT_EQ(&reportNode(store, 987654), &store.portfolios());
}
