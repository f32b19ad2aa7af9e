/*
 * Runs the corporate-action review end to end on a group that holds two portfolios with the same
 * name. checkCorporateActions compares the holdings against a quote series' split and dividend,
 * and actionReview turns that check into import rows. commitActionReview then writes the checked
 * rows into their own portfolios. A second commit of the same rows reports them all as duplicates.
 */
#include "accounting/transaction_builder.h"
#include "import/action_review.h"
#include "accounting/position_engine.h"
#include "import/held_shares.h"
#include "import/import_review.h"
#include "model/datastore.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;

// Seconds since the epoch at 14:30 on the given day, from parseDate's day number times 86400 plus
// 52200. With the series' gmtoffset of -18000 seconds that instant is 09:30 at that offset, still
// on the same date.
std::int64_t eventTime(const char* date) { return std::int64_t{parseDate(date)} * 86400 + 14 * 3600 + 30 * 60; }

// Two portfolios of one name in a group: the review keeps them apart, commits each proposal into
// its own portfolio, leaves the question alone, and the holdings come out split and paid.
TEST(ActionReview, CommitsProposalsIntoTheirPortfoliosAndLeavesQuestions) {
  DataStore store;
  store.addDefaults();
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "Family");
  Node* first = store.addNode(*group, NodeKind::portfolio, "Broker");
  Node* second = store.addNode(*group, NodeKind::portfolio, "Broker");
  store.addTransaction(*first, test::txn(0, "2020-01-02", T::buy, "XYZ", 100, 40));
  store.addTransaction(*second, test::txn(0, "2020-01-02", T::buy, "XYZ", 10, 40));
  store.addTransaction(*second, test::splitTxn(0, "2020-01-20", "XYZ", 3));

  QuoteSeries series;
  series.gmtoffset = -18000;
  series.splits.push_back({eventTime("2020-03-02"), 2, 1});
  series.dividends.push_back({eventTime("2020-04-01"), 0.125});
  const ActionCheck check = checkCorporateActions(*group, {{"XYZ", actionEventsFromSeries(series)}});
  ActionReview review = actionReview(*group, check);

  // Five rows: a split and a dividend for each of the two portfolios, plus one question about the
  // 3-for-1 split already recorded in the second portfolio, which comes last.
  ASSERT_EQ(review.result.rows.size(), 5u);
  EXPECT_EQ(review.portfolios.size(), 2u);
  // The second portfolio of the same name is told apart by its node id in parentheses.
  EXPECT_EQ(review.result.accounts,
            (std::vector<std::string>{"Broker", "Broker (" + std::to_string(second->id) + ")"}));
  const ImportRow& question = review.result.rows.back();
  EXPECT_TRUE(question.question);
  EXPECT_FALSE(question.checked);
  EXPECT_EQ(question.transaction.ratio, 3);
  // Checking all rows still leaves the question unchecked, so only the four proposals get
  // committed.
  checkAllRows(review.result, true);
  EXPECT_FALSE(review.result.rows.back().checked);

  const CommitCounts counts = commitActionReview(store, review, sharesHeldAt);
  EXPECT_EQ(counts.imported, 4);
  EXPECT_EQ(counts.notImported, 0);
  // First portfolio: 100 shares split 2:1 give 200, and the lot cost stays at 100 × 40 = 4000. The
  // dividend of 0.125 on 200 shares is 25.
  const Position a = computePortfolio(*first).positions.at("XYZ");
  EXPECT_DOUBLE_EQ(a.shares, 200);
  EXPECT_DOUBLE_EQ(a.lotCost, 4000);
  EXPECT_DOUBLE_EQ(a.income, 25);
  // Second portfolio: 10 shares, ×3 from its own split and ×2 from the new one, give 60, with
  // income 0.125 × 60 = 7.5. Its buy and split plus the new split and dividend make four
  // transactions.
  const Position b = computePortfolio(*second).positions.at("XYZ");
  EXPECT_DOUBLE_EQ(b.shares, 60);
  EXPECT_DOUBLE_EQ(b.income, 7.5);
  EXPECT_EQ(second->transactions.size(), 4u);

  // Checked again, everything is already there.
  checkAllRows(review.result, true);
  EXPECT_EQ(commitActionReview(store, review, sharesHeldAt).duplicates, 4);
}

}  // namespace
}  // namespace pv
