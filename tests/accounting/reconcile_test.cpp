/*
 * Compares portfolio 100's replayed holdings with broker holdings as of 2024-06-30 and checks each
 * row's status. Each BrokerHolding is a symbol, shares and cost, plus a flag that, when false,
 * leaves the cost uncompared. Broker entries for one symbol are summed before comparison. Symbols
 * that are closed on both sides produce no row.
 */
#include "accounting/reconcile.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

// Ours: XYZ 10 shares in two lots costing 1,000.00; a short of 5 ABC; QQQ sold out.
std::unique_ptr<Node> portfolio() {
  return test::portfolioNode(100, LotMethod::fifo,
                             {txn(1, "2024-01-02", T::buy, "XYZ", 6, 100), txn(2, "2024-02-01", T::buy, "XYZ", 4, 100),
                              txn(3, "2024-01-02", T::shortsell, "ABC", 5, 20), txn(4, "2024-01-02", T::buy, "QQQ", 1, 9),
                              txn(5, "2024-03-01", T::sell, "QQQ", 1, 10), txn(6, "2024-07-01", T::buy, "XYZ", 90, 1)});
}

TEST(Reconcile, StatusOfEachRow) {
  struct Case {
    const char* name;
    BrokerHolding broker;
    const char* symbol;
    ReconcileStatus status;
  };
  // A shares gap of 0.0004 still matches but 0.001 does not. The short of 5 ABC matches a broker
  // holding of -5 with unknown cost.
  const Case cases[] = {
      {"ExactMatch", {"XYZ", 10, 1000, true}, "XYZ", ReconcileStatus::match},
      // Two lots allow 0.02, 0.01 % of 1,000.00 allows 0.10: the larger holds.
      {"CostWithinTolerance", {"XYZ", 10, 1000.10, true}, "XYZ", ReconcileStatus::match},
      {"CostBeyondTolerance", {"XYZ", 10, 999.89, true}, "XYZ", ReconcileStatus::cost},
      {"CostUnknownIsNotCompared", {"XYZ", 10, 5, false}, "XYZ", ReconcileStatus::match},
      {"FractionRoundedByTheBroker", {"XYZ", 10.0004, 1000, true}, "XYZ", ReconcileStatus::match},
      {"SharesDiffer", {"XYZ", 10.001, 1000, true}, "XYZ", ReconcileStatus::shares},
      {"ShortPositionMatches", {"ABC", -5, 0, false}, "ABC", ReconcileStatus::match},
      {"OnlyAtTheBroker", {"NEW", 3, 30, true}, "NEW", ReconcileStatus::onlyBroker},
      {"SoldOutHereButHeldThere", {"QQQ", 1, 9, true}, "QQQ", ReconcileStatus::onlyBroker},
  };
  const auto node = portfolio();
  for (const Case& c : cases) {
    // As of June: the July purchase is not there yet.
    const Reconciliation r = reconcile(*node, {c.broker}, test::day("2024-06-30"));
    const auto row = std::find_if(r.rows.begin(), r.rows.end(), [&](const ReconcileRow& x) { return x.symbol == c.symbol; });
    ASSERT_NE(row, r.rows.end()) << c.name;
    EXPECT_EQ(reconcileStatusKey(row->status), std::string(reconcileStatusKey(c.status))) << c.name;
  }
}

TEST(Reconcile, HoldingsOnOneSideOnlyAndAccountsSummed) {
  const auto node = portfolio();
  // The two XYZ accounts sum to 10 shares and 1000, matching both lots. ABC has no broker entry
  // and shows as only ours.
  const Reconciliation r =
      reconcile(*node, {{"XYZ", 4, 400, true}, {"XYZ", 6, 600, true}}, test::day("2024-06-30"));
  ASSERT_EQ(r.rows.size(), 2u);  // ABC only here, XYZ in two accounts; QQQ is closed
  EXPECT_EQ(r.rows[0].symbol, "ABC");
  EXPECT_EQ(r.rows[0].status, ReconcileStatus::onlyOurs);
  EXPECT_DOUBLE_EQ(r.rows[0].ourShares, -5);
  EXPECT_EQ(r.rows[1].status, ReconcileStatus::match);
  EXPECT_DOUBLE_EQ(r.rows[1].brokerShares, 10);
  EXPECT_EQ(r.rows[1].ourLots, 2u);
}

}  // namespace
}  // namespace pv
