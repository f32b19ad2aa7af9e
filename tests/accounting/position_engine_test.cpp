/*
 * Replays transaction lists through computePortfolio and computeNode and checks the resulting
 * positions, realized pieces, cash and warnings. A table of EngineCase rows runs through one
 * parameterized test. Each row holds a lot method, transactions and an Expected snapshot of the
 * XYZ position. The standalone tests cover warning texts, replay order, as-of cut-offs,
 * symbol-less cash entries, holding periods and the merging of several portfolios. The expected
 * numbers are traced by hand from the transaction amounts in the comments below.
 */
#include "accounting/position_engine.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pv {
namespace {

using test::day;
using test::txn;
using T = TransactionType;

// The full state of one symbol's position after a replay, plus the portfolio cash.
struct Expected {
  // lotCost sums the costs of the lots still open, while avgBasis and realizedAvg come from pooled
  // average cost; realizedLots is the gain against the lots actually relieved. A short counts as
  // negative shares and cost.
  double shares, lotCost, avgBasis, shortProceeds, realizedLots, realizedAvg, income, fees, cash;
  size_t lots;
};

struct EngineCase {
  const char* name;
  LotMethod method;
  std::vector<Transaction> txns;
  Expected expected;
};

// Income row: dividend 3, interest 2 and a cglong distribution of 4 make income 9. The fee entered
// as -1.5 still costs 1.5, so cash is 7.5. The sell-everything row sells 6 shares for 66 against
// 30 + 30.3 of cost, so both gains are 5.7 and avgBasis returns to exactly 0.
std::vector<EngineCase> engineCases() {
  const auto buyTwoSellFifteen = [](LotMethod) {
    // FIFO relieves the 1005 lot and 5 shares of the 1200 lot (600), so realizedLots is 1945 -
    // 1605 = 340 and a 600 lot remains. HIFO relieves the 1200 lot and half of the 1005 lot
    // (502.5), giving 242.5. Both share the average of 2205 / 20 = 110.25 a share, so realizedAvg
    // is 1945 - 1653.75 = 291.25. Cash is -1005 - 1200 + 1945 = -260.
    return std::vector<Transaction>{txn(1, "2024-01-01", T::buy, "XYZ", 10, 100, 5),
                                    txn(2, "2024-01-02", T::buy, "XYZ", 10, 120),
                                    txn(3, "2024-01-03", T::sell, "XYZ", 15, 130, 5)};
  };
  // A short of 10 at 50 less fee 1 brings 499, and a cover at 40 plus fee 1 costs 401, realizing
  // 98. A reinvest without amount costs 2 x 20 + 1 = 41 and books 40 as income. ROC of 40 over two
  // 10-share lots takes 20 from each, so the 10 lot hits zero and realizes its 10 excess while the
  // 300 lot drops to 280. Splits scale shares and keep cost.
  return {
      {"FifoSaleReliesOldestLotAndAverageBasis", LotMethod::fifo, buyTwoSellFifteen(LotMethod::fifo),
       {5, 600, 551.25, 0, 340, 291.25, 0, 10, -260, 1}},
      {"HifoSaleReliesDearestLotFirst", LotMethod::hifo, buyTwoSellFifteen(LotMethod::hifo),
       {5, 502.5, 551.25, 0, 242.5, 291.25, 0, 10, -260, 1}},
      {"ShortSellThenCoverClosesBothBases", LotMethod::fifo,
       {txn(1, "2024-01-01", T::shortsell, "XYZ", 10, 50, 1), txn(2, "2024-01-05", T::buytocover, "XYZ", 10, 40, 1)},
       {0, 0, 0, 0, 98, 98, 0, 2, 98, 0}},
      {"OpenShortCountsNegative", LotMethod::fifo, {txn(1, "2024-01-01", T::shortsell, "XYZ", 10, 50, 1)},
       {-10, -499, -499, 499, 0, 0, 0, 1, 499, 1}},
      {"ReinvestWithoutAmountUsesPrice", LotMethod::fifo, {txn(1, "2024-01-01", T::reinvest, "XYZ", 2, 20, 1, 0)},
       {2, 41, 41, 0, 0, 0, 40, 1, -1, 1}},
      {"ReinvestAmountWinsOverPrice", LotMethod::fifo, {txn(1, "2024-01-01", T::reinvest, "XYZ", 2, 20, 0, 45)},
       {2, 45, 45, 0, 0, 0, 45, 0, 0, 1}},
      {"SplitTwoForOneKeepsCost", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), test::splitTxn(2, "2024-02-01", "XYZ", 2)},
       {20, 1000, 1000, 0, 0, 0, 0, 0, -1000, 1}},
      {"ReverseSplitOneForTen", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), test::splitTxn(2, "2024-02-01", "XYZ", 0.1)},
       {1, 1000, 1000, 0, 0, 0, 0, 0, -1000, 1}},
      {"SplitWithRatioZeroDoesNothing", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), test::splitTxn(2, "2024-02-01", "XYZ", 0)},
       {10, 1000, 1000, 0, 0, 0, 0, 0, -1000, 1}},
      {"ReturnOfCapitalAboveCostIsRealized", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 10),
        test::distribution(2, "2024-02-01", "XYZ", DistributionKind::roc, 150)},
       {10, 0, 0, 0, 50, 50, 0, 0, 50, 1}},
      {"ReturnOfCapitalSpreadByShares", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 1), txn(2, "2024-01-02", T::buy, "XYZ", 10, 30),
        test::distribution(3, "2024-02-01", "XYZ", DistributionKind::roc, 40)},
       {20, 280, 270, 0, 10, 0, 0, 0, -270, 2}},
      {"ReturnOfCapitalWithNothingHeldIsAllRealized", LotMethod::fifo,
       {test::distribution(1, "2024-02-01", "XYZ", DistributionKind::roc, 30)},
       {0, 0, 0, 0, 30, 30, 0, 0, 30, 0}},
      {"IncomeKindsAndFees", LotMethod::fifo,
       {txn(1, "2024-01-01", T::dividend, "XYZ", 0, 0, 0, 3), txn(2, "2024-01-02", T::interest, "XYZ", 0, 0, 0, 2),
        test::distribution(3, "2024-01-03", "XYZ", DistributionKind::cglong, 4),
        txn(4, "2024-01-04", T::fee, "XYZ", 0, 0, 0, -1.5)},
       {0, 0, 0, 0, 0, 0, 9, 1.5, 7.5, 0}},
      {"SharesOutRealizesNothing", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-02-01", T::sharesout, "XYZ", 4)},
       {6, 600, 600, 0, 0, 0, 0, 0, -1000, 1}},
      {"SellOfEverythingZeroesAverageBasis", LotMethod::fifo,
       {txn(1, "2024-01-01", T::buy, "XYZ", 3, 10), txn(2, "2024-01-02", T::buy, "XYZ", 3, 10.1),
        txn(3, "2024-02-01", T::sell, "XYZ", 6, 11)},
       {0, 0, 0, 0, 66 - 60.3, 66 - 60.3, 0, 0, 66 - 60.3, 0}},
  };
}

// Lets gtest print a failing row by its name rather than dumping the struct's bytes.
void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.name; }

class EngineCaseTest : public testing::TestWithParam<EngineCase> {};

TEST_P(EngineCaseTest, PositionMatches) {
  const EngineCase& c = GetParam();
  // Every row expects an XYZ position to exist, even the rows that end with zero shares, such as
  // the short-cover and ROC-only rows.
  const auto node = test::portfolioNode(10, c.method, c.txns);
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.positions.count("XYZ"), 1u);
  const Position& p = r.positions.at("XYZ");
  const Expected& e = c.expected;
  EXPECT_NEAR(p.shares, e.shares, 1e-9);
  EXPECT_NEAR(p.lotCost, e.lotCost, 1e-9);
  EXPECT_NEAR(p.avgBasis, e.avgBasis, 1e-9);
  EXPECT_NEAR(p.shortProceeds, e.shortProceeds, 1e-9);
  EXPECT_NEAR(p.realizedLots, e.realizedLots, 1e-9);
  EXPECT_NEAR(p.realizedAvg, e.realizedAvg, 1e-9);
  EXPECT_NEAR(p.income, e.income, 1e-9);
  EXPECT_NEAR(p.fees, e.fees, 1e-9);
  EXPECT_NEAR(r.cash, e.cash, 1e-9);
  EXPECT_EQ(p.lots.size(), e.lots);
  // No table row sells or removes more than is held, so each row expects an empty warning list.
  EXPECT_TRUE(r.warnings.empty());
}

std::string caseName(const testing::TestParamInfo<EngineCase>& c) { return c.param.name; }

// caseName turns each row's name into the test name, so those names must stay unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replay, EngineCaseTest, testing::ValuesIn(engineCases()), caseName);

// The sale of 150 is cut to the 100 held, so realizedLots is 100 x (12 - 10) = 200 and the one
// piece carries 1200 of proceeds. The warning still quotes the 150 asked.
TEST(PositionEngine, OversellIsCappedAndWarned) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-02-01", T::buy, "XYZ", 100, 10),
                                         txn(2, "2024-03-01", T::sell, "XYZ", 150, 12, 0)});
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0],
            "Sold 150 XYZ on 2024-03-01 but held 100. (To sell shares you don't own, use Sell Short.)");
  const Position& p = r.positions.at("XYZ");
  EXPECT_DOUBLE_EQ(p.realizedLots, 200);  // proceeds of the 100 shares actually sold
  ASSERT_EQ(r.realized.size(), 1u);
  EXPECT_DOUBLE_EQ(r.realized[0].proceeds, 1200);
  EXPECT_DOUBLE_EQ(r.realized[0].shares, 100);
  EXPECT_DOUBLE_EQ(p.shares, 0);
  EXPECT_TRUE(p.lots.empty());
}

// The removal of 2.1234567 prints as 2.123457 and the holding as 1.5. Shares-out and cover each
// warn with their own text, without the Sell Short hint of the sale warning.
TEST(PositionEngine, WarningTextsOfTransfersAndCovers) {
  const auto node = test::portfolioNode(
      10, LotMethod::fifo,
      {txn(1, "2024-02-01", T::buy, "ABC", 1.5, 10), txn(2, "2024-03-01", T::sharesout, "ABC", 2.1234567),
       txn(3, "2024-02-01", T::shortsell, "XYZ", 3, 10), txn(4, "2024-03-02", T::buytocover, "XYZ", 5, 9)});
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_EQ(r.warnings[0], "Removed 2.123457 ABC on 2024-03-01 but held 1.5.");
  EXPECT_EQ(r.warnings[1], "Covered 5 XYZ on 2024-03-02 but was short 3.");
}

// Both entries share a date, so id 5 replays first: the sale finds nothing held and warns, then
// the buy leaves 10 shares.
TEST(PositionEngine, SameDayOrderFollowsIdsNotTypes) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(5, "2024-03-01", T::sell, "XYZ", 5, 12), txn(6, "2024-03-01", T::buy, "XYZ", 10, 10)});
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "Sold 5 XYZ on 2024-03-01 but held 0. (To sell shares you don't own, use Sell Short.)");
  EXPECT_DOUBLE_EQ(r.positions.at("XYZ").shares, 10);
}

// The list starts with the sale, yet the buy dated a month earlier replays first, leaving 5 shares
// and no warning.
TEST(PositionEngine, UnsortedInputIsReplayedInDateAndIdOrder) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(9, "2024-03-01", T::sell, "XYZ", 5, 12), txn(3, "2024-02-01", T::buy, "XYZ", 10, 10)});
  const PortfolioResult r = computePortfolio(*node);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_DOUBLE_EQ(r.positions.at("XYZ").shares, 5);
}

// The as-of date is inclusive: the 2024-02-01 sale counts on that day, NEW's buy on the next day
// does not, and an as-of of 0 keeps every transaction.
TEST(PositionEngine, AsOfDateLeavesLaterTransactionsOut) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::buy, "XYZ", 10, 10), txn(2, "2024-02-01", T::sell, "XYZ", 4, 12),
                                         txn(3, "2024-02-02", T::buy, "NEW", 1, 1)});
  EXPECT_DOUBLE_EQ(computePortfolio(*node, day("2024-01-31")).positions.at("XYZ").shares, 10);
  const PortfolioResult onSaleDay = computePortfolio(*node, day("2024-02-01"));
  EXPECT_DOUBLE_EQ(onSaleDay.positions.at("XYZ").shares, 6);
  EXPECT_EQ(onSaleDay.positions.count("NEW"), 0u);
  EXPECT_EQ(computePortfolio(*node, 0).positions.count("NEW"), 1u);
}

// Entries with an empty symbol open no position. The signs are mixed (deposit -1000, fee 3), yet
// cash adds the deposit and interest and subtracts the withdrawal and fee, so the type sets the
// direction.
TEST(PositionEngine, CashInterestAndDepositsWithoutSymbol) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::deposit, "", 0, 0, 0, -1000),
                                         txn(2, "2024-01-02", T::withdrawal, "", 0, 0, 0, 200),
                                         txn(3, "2024-01-03", T::interest, "", 0, 0, 0, 1.25),
                                         txn(4, "2024-01-04", T::fee, "", 0, 0, 0, 3)});
  const PortfolioResult r = computePortfolio(*node);
  EXPECT_TRUE(r.positions.empty());
  EXPECT_DOUBLE_EQ(r.netDeposits, 800);
  EXPECT_DOUBLE_EQ(r.interest, 1.25);
  EXPECT_DOUBLE_EQ(r.cash, 1000 - 200 + 1.25 - 3);
}

TEST(PositionEngine, SharesInWithBasisDateStartsTheHoldingPeriod) {
  // Shares in of 10 with fee 5 and amount 1000 opens a lot costing 1005, and its basis date
  // becomes the open date and firstDate.
  Transaction in = txn(1, "2024-01-10", T::sharesin, "XYZ", 10, 0, 5, 1000);
  in.basisDate = day("2019-05-01");
  const auto node = test::portfolioNode(10, LotMethod::fifo, {in, txn(2, "2024-02-01", T::sell, "XYZ", 10, 150)});
  const PortfolioResult r = computePortfolio(*node);
  const Position& p = r.positions.at("XYZ");
  EXPECT_EQ(p.firstDate, day("2019-05-01"));
  EXPECT_DOUBLE_EQ(p.realizedLots, 1500 - 1005);
  ASSERT_EQ(r.realized.size(), 1u);
  EXPECT_EQ(r.realized[0].openDate, day("2019-05-01"));
  EXPECT_TRUE(isLongTerm(r.realized[0]));
}

// Proceeds of 1945 are split 10/15 and 5/15 between the 1005 lot and 5 shares of the 1200 lot. The
// first piece, opened 2024-01-01, is long-term; the second closes exactly one year after opening
// and is not.
TEST(PositionEngine, SaleProceedsAreSharedByPieceShares) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100, 5), txn(2, "2024-01-02", T::buy, "XYZ", 10, 120),
                                         txn(3, "2025-01-02", T::sell, "XYZ", 15, 130, 5)});
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.realized.size(), 2u);
  EXPECT_DOUBLE_EQ(r.realized[0].proceeds + r.realized[1].proceeds, 1945);
  EXPECT_DOUBLE_EQ(r.realized[0].cost, 1005);
  EXPECT_DOUBLE_EQ(r.realized[1].cost, 600);
  EXPECT_EQ(r.realized[1].closeTxnId, 3);
  EXPECT_EQ(r.realized[1].closeDate, day("2025-01-02"));
  EXPECT_EQ(r.realized[1].portfolioId, 10);
  EXPECT_TRUE(isLongTerm(r.realized[0]));
  EXPECT_FALSE(isLongTerm(r.realized[1]));
}

// Each piece's proceeds are its own short amount: 500 for 10 at 50 and 200 for 5 of the 10 at 40.
// The cover cost 15 x 30 + 3 = 453 is shared 10/15 and 5/15. By average, the 900 of proceeds is 45
// a share, so covering 15 offsets 675 and the 5 left keep 225.
TEST(PositionEngine, CoverPiecesShareTheCoverCost) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::shortsell, "XYZ", 10, 50), txn(2, "2024-01-02", T::shortsell, "XYZ", 10, 40),
                                         txn(3, "2024-01-03", T::buytocover, "XYZ", 15, 30, 3)});
  const PortfolioResult r = computePortfolio(*node);
  ASSERT_EQ(r.realized.size(), 2u);
  EXPECT_TRUE(r.realized[0].isShort);
  EXPECT_DOUBLE_EQ(r.realized[0].proceeds, 500);
  EXPECT_DOUBLE_EQ(r.realized[1].proceeds, 200);
  EXPECT_DOUBLE_EQ(r.realized[0].cost, 453 * 10 / 15.0);
  EXPECT_DOUBLE_EQ(r.realized[1].cost, 453 * 5 / 15.0);
  EXPECT_FALSE(isLongTerm(r.realized[0]));
  const Position& p = r.positions.at("XYZ");
  EXPECT_DOUBLE_EQ(p.shares, -5);
  EXPECT_DOUBLE_EQ(p.lotCost, -200);
  EXPECT_DOUBLE_EQ(p.realizedLots, 700 - 453);
  EXPECT_DOUBLE_EQ(p.realizedAvg, 675 - 453);  // 15 of 20 short shares, 900 proceeds
  EXPECT_DOUBLE_EQ(p.shortProceeds, 225);
  EXPECT_DOUBLE_EQ(p.avgBasis, -225);
}

// The sale relieves only long lots while a short is open: all 10 long shares go, leaving the short
// lot of txn 2 and no warning.
TEST(PositionEngine, LongAndShortLotsLiveSideBySide) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::buy, "XYZ", 10, 10), txn(2, "2024-01-02", T::shortsell, "XYZ", 4, 12),
                                         txn(3, "2024-01-03", T::sell, "XYZ", 10, 11)});
  const PortfolioResult r = computePortfolio(*node);
  const Position& p = r.positions.at("XYZ");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_DOUBLE_EQ(p.shares, -4);
  ASSERT_EQ(p.lots.size(), 1u);
  EXPECT_EQ(p.lots[0].txnId, 2);
  EXPECT_DOUBLE_EQ(p.avgBasis, -48);  // no long shares left: exactly minus the short proceeds
}

TEST(PositionEngine, FirstDateNeverMovesLater) {
  const auto node = test::portfolioNode(10, LotMethod::fifo,
                                        {txn(1, "2024-01-01", T::buy, "XYZ", 1, 10), txn(2, "2024-01-02", T::sell, "XYZ", 1, 11),
                                         txn(3, "2024-05-01", T::buy, "XYZ", 1, 12)});
  EXPECT_EQ(computePortfolio(*node).positions.at("XYZ").firstDate, day("2024-01-01"));
}

struct HoldingPeriodCase {
  const char* open;
  const char* close;
  bool isShort;
  bool longTerm;
};

TEST(PositionEngine, HoldingPeriod) {
  // A close on the anniversary stays short-term and a close one day later is long-term. A
  // 2020-02-29 open takes 2021-02-28 as its anniversary. A short held five years and the rows with
  // an empty date expect short-term.
  const HoldingPeriodCase cases[] = {
      {"2023-03-15", "2024-03-15", false, false}, {"2023-03-15", "2024-03-16", false, true},
      {"2020-02-29", "2021-02-28", false, false}, {"2020-02-29", "2021-03-01", false, true},
      {"2024-03-15", "2025-03-15", false, false}, {"2024-03-15", "2025-03-16", false, true},  // 366 days, no leap day
      {"2019-01-01", "2024-01-01", true, false},  {"", "2024-01-01", false, false},
      {"2019-01-01", "", false, false},
  };
  for (const HoldingPeriodCase& c : cases) {
    RealizedLot piece;
    piece.openDate = day(c.open);
    piece.closeDate = day(c.close);
    piece.isShort = c.isShort;
    EXPECT_EQ(isLongTerm(piece), c.longTerm) << c.open << " -> " << c.close;
  }
}

// The root holds a group with portfolio 10 and a watchlist, plus portfolio 11. computeNode merges
// the two portfolios, and the watchlist's buy of 1000 never shows in the shares.
TEST(PositionEngine, NodeMergesPortfoliosAndSkipsWatchlists) {
  Node root;
  root.kind = NodeKind::root;
  Node& group = test::adopt(root, std::make_unique<Node>());
  group.kind = NodeKind::group;
  test::adopt(group, test::portfolioNode(10, LotMethod::fifo,
                                         {txn(1, "2024-03-01", T::buy, "XYZ", 10, 10), txn(2, "2024-03-02", T::sell, "XYZ", 20, 11),
                                          txn(3, "2024-03-03", T::deposit, "", 0, 0, 0, 50)}));
  auto watch = std::make_unique<Node>();
  watch->kind = NodeKind::watchlist;
  watch->transactions.push_back(txn(99, "2020-01-01", T::buy, "XYZ", 1000, 1));  // never counted
  test::adopt(group, std::move(watch));
  test::adopt(root, test::portfolioNode(11, LotMethod::fifo,
                                        {txn(4, "2024-01-01", T::buy, "XYZ", 5, 8), txn(5, "2024-02-01", T::buy, "ABC", 1, 1),
                                         txn(6, "2024-02-02", T::sell, "ABC", 1, 2)}));

  const PortfolioResult r = computeNode(root);
  ASSERT_EQ(r.positions.size(), 2u);
  const Position& xyz = r.positions.at("XYZ");
  EXPECT_DOUBLE_EQ(xyz.shares, 5);
  EXPECT_EQ(xyz.firstDate, day("2024-01-01"));
  ASSERT_EQ(xyz.lots.size(), 1u);
  EXPECT_EQ(xyz.lots[0].portfolioId, 11);
  // Only portfolio 10's capped sale realizes on XYZ: 10 shares at 11 against a cost of 100. ABC's
  // gain stays on its own position.
  EXPECT_DOUBLE_EQ(xyz.realizedLots, 10);
  EXPECT_EQ(r.warnings.size(), 1u);
  ASSERT_EQ(r.realized.size(), 2u);
  EXPECT_EQ(r.realized[0].portfolioId, 10);  // child order, not date order
  EXPECT_DOUBLE_EQ(r.netDeposits, 50);
  // The oversold sale credits all 20 x 11 = 220 to cash though only 10 shares left the lots.
  EXPECT_DOUBLE_EQ(r.cash, -100 + 220 + 50 - 40 - 1 + 2);  // cash follows the entered shares
  EXPECT_TRUE(computeNode(*group.children[1]).positions.empty());
}

// Alone, a portfolio keeps lots in the order they were opened. Merged under a group they sort by
// lot date, so the shares-in lot, dated by its 2019 basis date, moves ahead of the 2024 buy.
TEST(PositionEngine, GroupOrdersLotsByDateEvenWithOnePortfolio) {
  Transaction in = txn(2, "2024-02-01", T::sharesin, "XYZ", 1, 0, 0, 10);
  in.basisDate = day("2019-05-01");
  Node group;
  group.kind = NodeKind::group;
  test::adopt(group, test::portfolioNode(10, LotMethod::fifo, {txn(1, "2024-01-01", T::buy, "XYZ", 1, 10), in}));
  EXPECT_EQ(computePortfolio(*group.children[0]).positions.at("XYZ").lots[0].txnId, 1);  // opening order
  EXPECT_EQ(computeNode(group).positions.at("XYZ").lots[0].txnId, 2);                    // date order
}

// Merging sorts by date and keeps ties in order, so the two 2024-03-01 lots stay as a's id 2
// before b's id 4.
TEST(PositionEngine, MergedLotsAreOrderedByDateStably) {
  PortfolioResult a = computePortfolio(*test::portfolioNode(
      10, LotMethod::fifo, {txn(1, "2024-01-01", T::buy, "XYZ", 1, 10), txn(2, "2024-03-01", T::buy, "XYZ", 1, 10)}));
  const PortfolioResult b = computePortfolio(*test::portfolioNode(
      11, LotMethod::fifo, {txn(3, "2024-02-01", T::buy, "XYZ", 1, 10), txn(4, "2024-03-01", T::buy, "XYZ", 1, 10)}));
  mergeResult(a, b);
  std::vector<std::int64_t> ids;
  for (const Lot& lot : a.positions.at("XYZ").lots) ids.push_back(lot.txnId);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3, 2, 4}));
  EXPECT_DOUBLE_EQ(a.positions.at("XYZ").shares, 4);
}

}  // namespace
}  // namespace pv
