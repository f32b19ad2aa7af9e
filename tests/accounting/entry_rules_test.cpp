// The rules behind the transaction dialogs and the transactions list: which fields a type
// shows, the summary line, the list's cells, and the lots a sale may pick.
#include <gtest/gtest.h>

#include "accounting/lot_choices.h"
#include "accounting/transaction_cells.h"
#include "accounting/transaction_layout.h"
#include "transaction_builder.h"

namespace pv {
namespace {

using T = TransactionType;
using test::txn;

// Each row of the table below holds a type, the field and amount flags the dialog should report
// for it, the four numbers for the summary, and the expected summary text; the loop checks every
// row against the layout functions.
TEST(TransactionLayoutRules, FieldsAndSummaryFollowTheType) {
  const struct {
    T type;
    bool symbol, shares, price, readsAmount;
    // The four numbers are shares, price, fees and amount, in the order transactionSummary takes
    // them. For example, a buy of 10 at 12.5 with a fee of 1 costs 126.00, a sale of the same nets
    // 124.00, and a shares-in of 8 with amount 100 and fee 4 gives 104 / 8 = 13.00 per share.
    double s, p, f, a;
    std::string summary;
  } cases[] = {
      {T::buy, true, true, true, false, 10, 12.5, 1, 0, "Total cost: 126.00"},
      {T::sell, true, true, true, false, 10, 12.5, 1, 0, "Net proceeds: 124.00"},
      {T::shortsell, true, true, true, false, 4, 50, 2, 0, "Credit received: 198.00"},
      {T::buytocover, true, true, true, false, 4, 50, 2, 0, "Total cost: 202.00"},
      {T::reinvest, true, true, true, true, 2, 30, 0, 0, "Reinvested: 60.00"},
      {T::sharesin, true, true, false, true, 8, 0, 4, 100, "Cost / share: 13.00"},
      {T::dividend, true, false, false, true, 0, 0, 0, 25, ""},
      {T::deposit, false, false, false, true, 0, 0, 0, 500, ""},
      {T::withdrawal, false, false, false, true, 0, 0, 0, 500, ""},
  };
  for (const auto& c : cases) {
    // The type's number is attached to any failure, so it is clear which table row failed.
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(symbolEnabled(c.type), c.symbol);
    EXPECT_EQ(transactionLayout(c.type).shares, c.shares);
    EXPECT_EQ(hasPrice(c.type), c.price);
    EXPECT_EQ(readsAmount(c.type), c.readsAmount);
    EXPECT_EQ(transactionSummary(c.type, c.s, c.p, c.f, c.a), c.summary);
  }
  // Sales pick from long lots and covers pick from short lots; splits show a ratio field in place
  // of the usual fields.
  EXPECT_EQ(transactionLayout(T::sell).lots, TransactionLayout::Lots::longLots);
  EXPECT_EQ(transactionLayout(T::buytocover).lots, TransactionLayout::Lots::shortLots);
  EXPECT_EQ(transactionLayout(T::split).extra, TransactionLayout::Extra::ratio);
}

TEST(TransactionCells, ShowOnlyWhatTheTypeCarries) {
  // Cell 8 holds the signed cash effect: 10 × 170.25 + 4.95 = 1,707.45. It is negative because the
  // buy spends money, and it is written with a thousands separator. Cells 2 and 7 are not checked
  // here.
  const auto buy = transactionCells(txn(1, "2024-03-05", T::buy, "AAPL", 10, 170.25, 4.95), "IRA");
  EXPECT_EQ(buy[0], "2024-03-05");
  EXPECT_EQ(buy[1], "IRA");
  EXPECT_EQ(buy[3], "AAPL");
  EXPECT_EQ(buy[4], "10");
  EXPECT_EQ(buy[5], "170.25");
  EXPECT_EQ(buy[6], "4.95");
  EXPECT_EQ(buy[8], "-1,707.45");
  // A dividend carries no shares, price or fees, so those cells stay blank. Its positive amount
  // fills cell 8.
  const auto dividend = transactionCells(txn(2, "2024-03-06", T::dividend, "AAPL", 0, 0, 0, 12), "IRA");
  EXPECT_EQ(dividend[4], "");
  EXPECT_EQ(dividend[5], "");
  EXPECT_EQ(dividend[6], "");
  EXPECT_EQ(dividend[8], "12.00");
}

TEST(LotChoices, TheSaleNeverSeesItselfAndPicksGoTopDown) {
  Node portfolio;
  portfolio.kind = NodeKind::portfolio;
  portfolio.transactions = {txn(1, "2024-01-02", T::buy, "X", 10, 5), txn(2, "2024-02-01", T::buy, "X", 20, 6),
                            txn(3, "2024-03-01", T::sell, "X", 10, 7), txn(4, "2024-04-01", T::buy, "X", 5, 8)};
  // The lots are taken as of mid-March, leaving out transaction 3. Sale 3 therefore does not
  // shrink the lots it is being edited against, and the April buy has not happened yet.
  const std::vector<Lot> beforeApril = openLotsOn(portfolio, 3, parseDate("2024-03-15"), "X", false);
  ASSERT_EQ(beforeApril.size(), 2u) << "the sale being edited is left out, the later buy not yet there";
  EXPECT_EQ(beforeApril[0].shares, 10);
  EXPECT_EQ(beforeApril[1].shares, 20);
  // The last argument asks for short lots, and this portfolio has none.
  EXPECT_TRUE(openLotsOn(portfolio, 0, parseDate("2024-03-15"), "X", true).empty());

  double unassigned = 0;
  // The checked lots are given as {2, 1}, but shares are assigned in list order. Lot 1 takes its
  // full 10, and lot 2 takes the remaining 15.
  const auto picks = pickCheckedLots(beforeApril, {2, 1}, 25, unassigned);
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0].lot, 1);
  EXPECT_EQ(picks[0].shares, 10);
  EXPECT_EQ(picks[1].lot, 2);
  EXPECT_EQ(picks[1].shares, 15);
  EXPECT_EQ(unassigned, 0);
  // With only lot 1 checked, 10 shares are assigned, which leaves 25 − 10 = 15 unassigned.
  pickCheckedLots(beforeApril, {1}, 25, unassigned);
  EXPECT_EQ(unassigned, 15);

  // A method's choice (all of lot 2, part of lot 1) survives as long as its lots and shares do.
  const std::vector<LotPick> chosen = {{2, 20}, {1, 5}};
  const auto kept = pickCheckedLots(beforeApril, {1, 2}, 25, chosen, unassigned);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].lot, 2);
  EXPECT_EQ(kept[1].shares, 5);
  // At 24 shares the earlier choice no longer adds up, so picking starts again from the top with
  // lot 1.
  EXPECT_EQ(pickCheckedLots(beforeApril, {1, 2}, 24, chosen, unassigned)[0].lot, 1) << "shares changed: top-down";
  // When only lot 2 is checked, top-down picking gives it all 20 of its shares.
  EXPECT_EQ(pickCheckedLots(beforeApril, {2}, 25, chosen, unassigned)[0].shares, 20) << "checks changed: top-down";
}

}  // namespace
}  // namespace pv
