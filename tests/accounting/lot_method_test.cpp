/*
 * Checks how computePortfolio closes lots for each LotMethod. test::portfolioNode builds a
 * portfolio with a given method and list of transactions. Each case reads back the position's
 * realized gain by lots and by average cost, along with the ids of the lots still open. Picks
 * stored on a sale or cover are used first, and any shares left over go by the method. Picks that
 * name unknown, closed or wrong-side lots are ignored.
 */
#include "accounting/position_engine.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

// Gives the opening transaction id of each lot still open, in the position's lot order.
std::vector<std::int64_t> lotIds(const Position& p) {
  std::vector<std::int64_t> ids;
  for (const Lot& lot : p.lots) ids.push_back(lot.txnId);
  return ids;
}

struct MethodCase {
  LotMethod method;
  double realizedLots;
  std::vector<std::int64_t> remaining;
};

// Lots of 10 at 100, 150 and 120 (ids 1, 2, 3, opened in that date order); 15 shares sold at 200.
TEST(LotMethods, LongLotsAreTakenInMethodOrder) {
  // The proceeds are 15 × 200 = 3000. FIFO spends 1000 + 5 × 150 = 1750, LIFO 1200 + 750 = 1950,
  // HIFO 1500 + 600 = 2100, and LOFO 1000 + 600 = 1600.
  const MethodCase cases[] = {
      {LotMethod::fifo, 3000 - 1750, {2, 3}},
      {LotMethod::lifo, 3000 - 1950, {1, 2}},
      {LotMethod::hifo, 3000 - 2100, {1, 3}},
      {LotMethod::lofo, 3000 - 1600, {2, 3}},
  };
  for (const MethodCase& c : cases) {
    const auto node = test::portfolioNode(
        10, c.method,
        {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-01-02", T::buy, "XYZ", 10, 150),
         txn(3, "2024-01-03", T::buy, "XYZ", 10, 120), txn(4, "2024-02-01", T::sell, "XYZ", 15, 200)});
    const Position p = computePortfolio(*node).positions.at("XYZ");
    SCOPED_TRACE(static_cast<int>(c.method));
    EXPECT_DOUBLE_EQ(p.realizedLots, c.realizedLots);
    // The average cost is 370 / 3 per share, and 15 × 370 / 3 = 1850.
    EXPECT_DOUBLE_EQ(p.realizedAvg, 3000 - 1850);  // the average basis ignores the method
    EXPECT_EQ(lotIds(p), c.remaining);
    // The open lot cost plus the cost of the shares sold must give back all 3700 paid.
    EXPECT_DOUBLE_EQ(p.lotCost + (3000 - c.realizedLots), 3700);
  }
}

// Short lots sold at 50 (id 1) and 40 (id 2); 10 shares covered at 30.
TEST(LotMethods, ShortLotsAreTakenInMethodOrder) {
  // Each short lot brought in 500 or 400, and covering 10 costs 300. HIFO and LIFO take the 400
  // lot, while FIFO and LOFO take the 500 lot. On average, half of the 900 remains, so the
  // proceeds are 450.
  const MethodCase cases[] = {
      {LotMethod::fifo, 500 - 300, {2}},
      {LotMethod::lifo, 400 - 300, {1}},
      {LotMethod::hifo, 400 - 300, {1}},  // lowest proceeds per share first
      {LotMethod::lofo, 500 - 300, {2}},
  };
  for (const MethodCase& c : cases) {
    const auto node = test::portfolioNode(10, c.method,
                                          {txn(1, "2024-01-01", T::shortsell, "XYZ", 10, 50),
                                           txn(2, "2024-01-02", T::shortsell, "XYZ", 10, 40),
                                           txn(3, "2024-02-01", T::buytocover, "XYZ", 10, 30)});
    const Position p = computePortfolio(*node).positions.at("XYZ");
    SCOPED_TRACE(static_cast<int>(c.method));
    EXPECT_DOUBLE_EQ(p.realizedLots, c.realizedLots);
    EXPECT_DOUBLE_EQ(p.realizedAvg, 450 - 300);
    EXPECT_DOUBLE_EQ(p.shortProceeds, 450);
    EXPECT_DOUBLE_EQ(p.avgBasis, -450);
    EXPECT_EQ(lotIds(p), c.remaining);
  }
}

// Two lots that compare equal under every method: each method must keep their opening order.
TEST(LotMethods, EqualLotsKeepOpeningOrder) {
  // With the lots equal in date and price, the 4 shares sold must come out of the first lot
  // opened, leaving 6 and 10.
  for (const LotMethod method : {LotMethod::fifo, LotMethod::lifo, LotMethod::hifo, LotMethod::lofo}) {
    const auto node = test::portfolioNode(10, method,
                                          {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-01-01", T::buy, "XYZ", 10, 100),
                                           txn(3, "2024-02-01", T::sell, "XYZ", 4, 200)});
    const Position p = computePortfolio(*node).positions.at("XYZ");
    ASSERT_EQ(p.lots.size(), 2u);
    EXPECT_DOUBLE_EQ(p.lots[0].shares, 6) << static_cast<int>(method);
    EXPECT_DOUBLE_EQ(p.lots[1].shares, 10) << static_cast<int>(method);
  }
}

struct PickCase {
  const char* name;
  std::vector<LotPick> picks;
  double realizedLots;
  std::vector<std::int64_t> remaining;
};

// Lots: id 1 10 at 100, id 2 10 at 110; a FIFO sale of 15 at 120 with various picks.
TEST(LotMethods, PicksComeFirstThenTheMethod) {
  // The proceeds are 15 × 120 = 1800. Taking lot 1 whole plus 5 of lot 2 costs 1550, and taking
  // lot 2 whole plus 5 of lot 1 costs 1600. A pick larger than its lot, or repeated, is capped at
  // the lot's 10. Unknown, zero and negative picks leave the whole sale to FIFO.
  const PickCase cases[] = {
      {"no picks", {}, 1800 - 1550, {2}},
      {"second lot first", {{2, 10}}, 1800 - 1600, {1}},
      {"part of a lot", {{2, 5}}, 1800 - 1550, {2}},
      {"unknown lot falls back", {{42, 15}}, 1800 - 1550, {2}},
      {"pick larger than the lot", {{2, 50}}, 1800 - 1600, {1}},
      {"zero and negative picks ignored", {{2, 0}, {2, -5}}, 1800 - 1550, {2}},
      {"same lot twice", {{2, 8}, {2, 8}}, 1800 - 1600, {1}},
  };
  for (const PickCase& c : cases) {
    Transaction sale = txn(3, "2024-02-01", T::sell, "XYZ", 15, 120);
    sale.lots = c.picks;
    const auto node = test::portfolioNode(
        10, LotMethod::fifo, {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-01-02", T::buy, "XYZ", 10, 110), sale});
    const Position p = computePortfolio(*node).positions.at("XYZ");
    EXPECT_DOUBLE_EQ(p.realizedLots, c.realizedLots) << c.name;
    EXPECT_EQ(lotIds(p), c.remaining) << c.name;
    EXPECT_DOUBLE_EQ(p.shares, 5) << c.name;
  }
}

// Sale 3 empties lot 1, gaining 1200 − 1000. Sale 4 then picks the closed lot 1, so LIFO takes 4
// of lot 2: 480 − 440.
TEST(LotMethods, PickOfAClosedLotFallsBackEntirely) {
  const auto node = test::portfolioNode(
      10, LotMethod::lifo,
      {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-01-02", T::buy, "XYZ", 10, 110),
       test::withPicks(txn(3, "2024-02-01", T::sell, "XYZ", 10, 120), {{1, 10}}),
       test::withPicks(txn(4, "2024-02-02", T::sell, "XYZ", 4, 120), {{1, 4}})});
  const PortfolioResult r = computePortfolio(*node);
  const Position& p = r.positions.at("XYZ");
  EXPECT_EQ(lotIds(p), (std::vector<std::int64_t>{2}));
  EXPECT_DOUBLE_EQ(p.shares, 6);
  EXPECT_DOUBLE_EQ(p.realizedLots, (1200 - 1000) + (480 - 440));
}

// The pick of long lot 1 is ignored. Short lot 3 covers all 5 shares: 250 proceeds against 200
// cost.
TEST(LotMethods, CoverPicksOnlyShortLots) {
  const auto node = test::portfolioNode(
      10, LotMethod::fifo,
      {txn(1, "2024-01-01", T::buy, "XYZ", 10, 100), txn(2, "2024-01-02", T::shortsell, "XYZ", 5, 60),
       txn(3, "2024-01-03", T::shortsell, "XYZ", 5, 50),
       test::withPicks(txn(4, "2024-02-01", T::buytocover, "XYZ", 5, 40), {{1, 5}, {3, 5}})});
  const Position p = computePortfolio(*node).positions.at("XYZ");
  EXPECT_EQ(lotIds(p), (std::vector<std::int64_t>{1, 2}));
  EXPECT_DOUBLE_EQ(p.realizedLots, 250 - 200);
}

// The pick names short lot 1, so the sale ignores it and FIFO takes 4 from the long lot. The short
// lot keeps its −5.
TEST(LotMethods, SaleNeverTakesFromShortLots) {
  const auto node = test::portfolioNode(
      10, LotMethod::fifo,
      {txn(1, "2024-01-01", T::shortsell, "XYZ", 5, 60), txn(2, "2024-01-02", T::buy, "XYZ", 10, 100),
       test::withPicks(txn(3, "2024-02-01", T::sell, "XYZ", 4, 120), {{1, 4}})});
  const Position p = computePortfolio(*node).positions.at("XYZ");
  ASSERT_EQ(p.lots.size(), 2u);
  EXPECT_DOUBLE_EQ(p.lots[0].shares, -5);
  EXPECT_DOUBLE_EQ(p.lots[1].shares, 6);
}

}  // namespace
}  // namespace pv
