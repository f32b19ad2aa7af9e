/*
 * Checks previewSale, which prices a planned sale or cover under several lot choices before it is
 * saved. Each PreviewCase gives a history, a SaleDraft and the expected short- and long-term gains
 * per choice, plus the gain at average cost. A second test saves each previewed outcome as a
 * specific-lot transaction and requires computePortfolio to realize the same total. A last test
 * covers marking the portfolio's own method and an oversale.
 */
#include "accounting/position_engine.h"
#include "accounting/sale_preview.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::day;
using test::txn;
using T = TransactionType;
using Choice = SaleOutcome::Choice;

// Lot 1 is long-term by mid-2024, lots 2 and 3 are not; 3 is the cheapest, 2 the dearest.
std::vector<Transaction> threeLots() {
  // Lot costs are 1000, 1500 and 800, 3300 in all. The dividend adds no shares.
  return {txn(1, "2022-01-10", T::buy, "XYZ", 10, 100), txn(2, "2023-12-01", T::buy, "XYZ", 10, 150),
          txn(3, "2024-03-01", T::buy, "XYZ", 10, 80), txn(4, "2024-03-02", T::dividend, "XYZ", 0, 0, 0, 12)};
}

SaleDraft draft(const char* date, double shares, double price, double fees = 0, T type = T::sell) {
  SaleDraft d;
  d.symbol = "XYZ";
  d.type = type;
  d.date = day(date);
  d.shares = shares;
  d.price = price;
  d.fees = fees;
  return d;
}

struct Gains {
  double shortTerm, longTerm;
};

struct PreviewCase {
  const char* name;
  std::vector<Transaction> history;
  SaleDraft sale;
  std::map<Choice, Gains> gains;
  double averageGain;
};

std::vector<PreviewCase> previewCases() {
  SaleDraft picked = draft("2024-06-01", 15, 120, 15);
  picked.picks = {LotPick{3, 5}};  // the rest by the portfolio's FIFO
  SaleDraft edited = draft("2024-06-01", 15, 120, 15);
  edited.replacesId = 9;  // stands in for the saved sale, which must not be relieved twice
  std::vector<Transaction> withSavedSale = threeLots();
  withSavedSale.push_back(txn(9, "2024-06-01", T::sell, "XYZ", 15, 120, 15));
  std::vector<Transaction> withLaterBuy = threeLots();
  withLaterBuy.push_back(txn(10, "2025-01-01", T::buy, "XYZ", 100, 1));
  // FIFO takes lot 1 at 1190 - 1000 = 190 long-term, then 5 of lot 2 at 595 - 750 = -155. LIFO
  // takes lot 3 (390) and 5 of lot 2 (-155). HIFO takes lot 2 (-310) and 5 of lot 1 (95
  // long-term). LOFO takes lot 3 (390) and 5 of lot 1 (95). Picking 5 of lot 3 gives 595 - 400 =
  // 195, and the rest by FIFO is lot 1's 190. The average gain is 1785 - 15 x 110 = 135.
  return {
      // Net 1785 for 15 shares, 119 a share; average cost 3300 / 30 = 110 a share.
      {"EveryMethodOnThreeLots", threeLots(), draft("2024-06-01", 15, 120, 15),
       {{Choice::fifo, {-155, 190}}, {Choice::lifo, {235, 0}}, {Choice::hifo, {-310, 95}}, {Choice::lofo, {390, 95}}},
       135},
      {"PickedLotsThenThePortfolioMethod", threeLots(), picked, {{Choice::picked, {195, 190}}}, 135},
      {"EditingASavedSaleLeavesItOut", withSavedSale, edited, {{Choice::fifo, {-155, 190}}}, 135},
      {"LotsBoughtLaterAreNotThereYet", withLaterBuy, draft("2023-12-15", 15, 120),
       // Only lots 1 (100, long-term) and 2 (150) at 120; average 2500 / 20 a share.
       {{Choice::fifo, {-150, 200}}, {Choice::lofo, {-150, 200}}, {Choice::lifo, {-300, 100}}}, 1800 - 1875},
      // 2-for-1 between the lots: lot 1 holds 20 shares at 50; 70 a share.
      {"SplitBetweenLots",
       {txn(1, "2022-01-10", T::buy, "XYZ", 10, 100), test::splitTxn(2, "2023-01-01", "XYZ", 2),
        txn(3, "2023-06-01", T::buy, "XYZ", 10, 60)},
       draft("2024-06-01", 25, 70), {{Choice::fifo, {50, 400}}, {Choice::lifo, {100, 300}}}, 1750 - 1600 * 25.0 / 30},
      // Shorts are never long-term; covering 10 at 45 against shorts at 50 and 40.
      {"CoverOfShortLots",
       {txn(1, "2023-01-01", T::shortsell, "XYZ", 10, 50), txn(2, "2024-02-01", T::shortsell, "XYZ", 10, 40)},
       draft("2024-03-01", 10, 45, 0, T::buytocover), {{Choice::fifo, {50, 0}}, {Choice::lifo, {-50, 0}}}, 0},
  };
}

class SalePreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(SalePreviewTest, GainsPerMethod) {
  const PreviewCase& c = GetParam();
  const auto portfolio = test::portfolioNode(100, LotMethod::fifo, c.history);
  const SalePreview preview = previewSale(*portfolio, c.sale);
  // The four method outcomes are always present, and a fifth, picked outcome appears only when the
  // draft names lots.
  ASSERT_EQ(preview.outcomes.size(), c.sale.picks.empty() ? 4u : 5u);
  EXPECT_NEAR(preview.averageGain, c.averageGain, 1e-6);
  EXPECT_TRUE(preview.warnings.empty());
  for (const auto& [choice, gains] : c.gains) {
    const auto outcome = std::find_if(preview.outcomes.begin(), preview.outcomes.end(),
                                      [choice = choice](const SaleOutcome& o) { return o.choice == choice; });
    ASSERT_NE(outcome, preview.outcomes.end()) << saleChoiceKey(choice);
    EXPECT_NEAR(outcome->shortTerm, gains.shortTerm, 1e-6) << saleChoiceKey(choice);
    EXPECT_NEAR(outcome->longTerm, gains.longTerm, 1e-6) << saleChoiceKey(choice);
    EXPECT_NEAR(outcome->total, gains.shortTerm + gains.longTerm, 1e-6) << saleChoiceKey(choice);
  }
}

// Saving an outcome's lots as a specific-lot sale realizes exactly what the preview showed.
TEST_P(SalePreviewTest, SavedAsSpecificLotsTheEngineAgrees) {
  const PreviewCase& c = GetParam();
  const auto portfolio = test::portfolioNode(100, LotMethod::fifo, c.history);
  const SalePreview preview = previewSale(*portfolio, c.sale);
  for (const SaleOutcome& outcome : preview.outcomes) {
    // A fresh node per outcome holds the history without the replaced sale, plus sale 77 relieving
    // exactly the outcome's lots. Summing the pieces closed by 77 must reproduce the preview's
    // total.
    auto saved = test::portfolioNode(100, LotMethod::fifo, c.history);
    std::erase_if(saved->transactions, [&](const Transaction& t) { return t.id == c.sale.replacesId; });
    // The placeholder date is overwritten on the next line with the draft's date, so the sale
    // replays where the preview assumed.
    Transaction sale = txn(77, "2000-01-01", c.sale.type, "XYZ", c.sale.shares, c.sale.price, c.sale.fees);
    sale.date = c.sale.date;
    sale.lots = picksOf(outcome);
    saved->transactions.push_back(sale);
    const PortfolioResult result = computePortfolio(*saved);
    double gain = 0;
    for (const RealizedLot& piece : result.realized)
      if (piece.closeTxnId == 77) gain += piece.proceeds - piece.cost;
    EXPECT_NEAR(gain, outcome.total, 1e-6) << c.name << " " << saleChoiceKey(outcome.choice);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SalePreviewTest, ::testing::ValuesIn(previewCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Under HIFO, asking 40 of 30 held gives pieces totalling 30 in every outcome, exactly one outcome
// flagged as the portfolio's method, and one oversale warning.
TEST(SalePreview, MarksThePortfolioMethodAndWarnsOfAnOversale) {
  const auto portfolio = test::portfolioNode(100, LotMethod::hifo, threeLots());
  const SalePreview preview = previewSale(*portfolio, draft("2024-06-01", 40, 120));
  EXPECT_EQ(preview.portfolioMethod, LotMethod::hifo);
  int marked = 0;
  for (const SaleOutcome& o : preview.outcomes) {
    marked += isPortfolioMethod(o.choice, preview.portfolioMethod);
    double shares = 0;
    for (const RealizedLot& piece : o.pieces) shares += piece.shares;
    EXPECT_DOUBLE_EQ(shares, 30);  // what is held, not what was asked
  }
  EXPECT_EQ(marked, 1);
  ASSERT_EQ(preview.warnings.size(), 1u);
  EXPECT_NE(preview.warnings[0].find("Sold 40 XYZ"), std::string::npos);
  EXPECT_TRUE(portfolio->transactions.size() == threeLots().size());  // the node is only read
}

}  // namespace
}  // namespace pv
