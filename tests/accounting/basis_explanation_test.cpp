/*
 * Checks explainBasis against the position engine: its final figures and its open lots' shares
 * must match computeNode's position for the same node, each transaction step gets a sentence, and
 * each open lot's story follows its cost through return of capital, a split and a sale. everyType
 * builds one portfolio using each transaction type on XYZ plus two short trades on ABC, which an
 * explanation of XYZ must leave out.
 */
#include "accounting/basis_explanation.h"
#include "accounting/position_engine.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

// Fourteen transactions in date order, twelve of them on XYZ; the transfer-in carries an earlier
// basis date that its step must report.
std::vector<Transaction> everyType() {
  Transaction in = txn(3, "2023-03-01", T::sharesin, "XYZ", 20, 0, 0, 1500);
  in.basisDate = test::day("2020-05-05");
  return {txn(1, "2023-01-02", T::buy, "XYZ", 50, 20, 5),
          txn(2, "2023-02-01", T::reinvest, "XYZ", 2, 21, 0, 42),
          in,
          test::splitTxn(4, "2023-04-03", "XYZ", 2),
          txn(5, "2023-05-01", T::dividend, "XYZ", 0, 0, 0, 30),
          txn(6, "2023-05-02", T::interest, "XYZ", 0, 0, 0, 2),
          test::distribution(7, "2023-06-01", "XYZ", DistributionKind::cglong, 10),
          test::distribution(8, "2023-07-03", "XYZ", DistributionKind::roc, 300),
          txn(9, "2023-08-01", T::sell, "XYZ", 30, 15, 5),
          txn(10, "2023-09-01", T::sharesout, "XYZ", 10),
          txn(11, "2023-10-02", T::fee, "XYZ", 0, 0, 0, -7),
          txn(12, "2023-11-01", T::shortsell, "ABC", 10, 50, 1),
          txn(13, "2023-12-01", T::buytocover, "ABC", 4, 40, 1),
          txn(14, "2024-01-02", T::buy, "XYZ", 5, 30)};
}

// The last row is the holding the list shows, for a portfolio and for the group around it.
TEST(BasisExplanation, LastRowIsTheListsHolding) {
  Node root;
  root.kind = NodeKind::group;
  test::adopt(root, test::portfolioNode(100, LotMethod::hifo, everyType()));
  test::adopt(root, test::portfolioNode(101, LotMethod::fifo, {txn(20, "2023-01-05", T::buy, "XYZ", 7, 19)}));
  // First the portfolio, then the group around both portfolios, whose XYZ holding adds the other
  // portfolio's 7 shares.
  for (const Node* node : std::vector<const Node*>{root.children.front().get(), &root}) {
    const Position held = computeNode(*node).positions.at("XYZ");
    const BasisExplanation explained = explainBasis(*node, "XYZ");
    SCOPED_TRACE(node->kind == NodeKind::group ? "group" : "portfolio");
    EXPECT_NEAR(explained.shares, held.shares, 1e-9);
    EXPECT_NEAR(explained.lotCost, held.lotCost, 1e-9);
    EXPECT_NEAR(explained.avgBasis, held.avgBasis, 1e-9);
    EXPECT_NEAR(explained.realizedLots, held.realizedLots, 1e-9);
    EXPECT_NEAR(explained.realizedAvg, held.realizedAvg, 1e-9);
    double lotShares = 0;
    // Each open lot's last event holds its remaining shares, and together they must make up the
    // holding.
    for (const LotStory& story : explained.openLots) lotShares += story.events.back().sharesAfter;
    EXPECT_NEAR(lotShares, held.shares, 1e-9);
  }
  const BasisExplanation portfolio = explainBasis(*root.children.front(), "XYZ");
  EXPECT_EQ(portfolio.steps.size(), 12u);  // every XYZ transaction, none of ABC's
  EXPECT_NEAR(portfolio.steps.back().sharesAfter, computeNode(*root.children.front()).positions.at("XYZ").shares, 1e-9);
}

TEST(BasisExplanation, SaysWhatEachStepDid) {
  const auto portfolio = test::portfolioNode(100, LotMethod::fifo, everyType());
  const BasisExplanation explained = explainBasis(*portfolio, "XYZ");
  const auto words = [&](std::int64_t id) {
    for (const BasisStep& s : explained.steps)
      if (s.txnId == id) return s.words;
    return std::string("(missing)");
  };
  // By the split there are 50 bought + 2 reinvested + 20 transferred in = 72 shares, doubled to
  // 144.
  EXPECT_EQ(words(4), "2-for-1 split: 72 → 144 shares");
  EXPECT_EQ(words(3), "Transferred in: 20 shares with basis 1,500.00, held since 2020-05-05");
  EXPECT_EQ(words(8), "Return of capital 300.00: lot cost reduced by 300.00");
  // The lot's cost includes the commission: 50 x 20 + 5 = 1,005.
  EXPECT_EQ(words(1), "Bought 50 at 20.00: new lot costing 1,005.00");
  // Only the opening is pinned, since the realized amount depends on which lots the sale took.
  EXPECT_NE(words(9).find("Sold 30 at 15.00: realized"), std::string::npos) << words(9);
}

// Return of capital beyond a lot's cost realizes the excess, and each open lot tells its story.
TEST(BasisExplanation, ReturnOfCapitalBeyondBasisAndLotStories) {
  const auto portfolio = test::portfolioNode(
      100, LotMethod::fifo,
      {txn(1, "2023-01-02", T::buy, "XYZ", 10, 10), txn(2, "2023-02-01", T::buy, "XYZ", 10, 30),
       test::distribution(3, "2023-03-01", "XYZ", DistributionKind::roc, 300), test::splitTxn(4, "2023-04-03", "XYZ", 0.5),
       txn(5, "2023-05-01", T::sell, "XYZ", 7, 40)});
  const BasisExplanation explained = explainBasis(*portfolio, "XYZ");
  // 15 a share: lot 1 (cost 100) loses all of it and 50 is realized; lot 2 drops from 300 to 150.
  EXPECT_EQ(explained.steps[2].words, "Return of capital 300.00: lot cost reduced by 250.00, 50.00 beyond the basis realized");
  EXPECT_NEAR(explained.steps[2].realizedLots, 50, 1e-9);
  ASSERT_EQ(explained.openLots.size(), 1u);  // lot 1 is sold whole, lot 2 in part
  const LotStory& lot = explained.openLots.front();
  EXPECT_EQ(lot.lotId, 2);
  ASSERT_EQ(lot.events.size(), 4u);
  // Events carry lot 2's own figures, so the return of capital shows only its 150 of the 250.
  EXPECT_EQ(lot.events[0].words, "Opened: 10 shares costing 300.00");
  EXPECT_EQ(lot.events[1].words, "Return of capital: cost reduced by 150.00");
  EXPECT_EQ(lot.events[2].words, "1-for-2 split: 10 → 5 shares");
  // After the 1-for-2 split each lot holds 5; selling 7 first-in takes lot 1's 5 and then 2 of lot
  // 2, at 150 / 5 = 30 a share relieving 60 and leaving 3 shares costing 90.
  EXPECT_EQ(lot.events[3].words, "Sold 2 of its shares, cost 60.00 relieved");
  EXPECT_NEAR(lot.events[3].sharesAfter, 3, 1e-9);
  EXPECT_NEAR(lot.events[3].costAfter, 90, 1e-9);
}

}  // namespace
}  // namespace pv
