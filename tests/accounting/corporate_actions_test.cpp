/*
 * Tests the corporate-actions check, which compares a portfolio's transactions with the splits and
 * dividends in quote-series data, proposes the transactions that are missing and questions entered
 * splits the data doesn't bear out. Each Case gives the transactions, the data's splits and
 * dividends, the expected proposals in order and the ids of the transactions questioned. series
 * turns the data into a QuoteSeries with every event stamped at the same market-open time,
 * actionEventsFromSeries turns that into events, and checkCorporateActions runs on the portfolio
 * with them.
 */
#include "accounting/corporate_actions.h"

#include <gtest/gtest.h>

#include "transaction_builder.h"

namespace pv {
namespace {

using test::day;
using test::splitTxn;
using test::txn;
using T = TransactionType;

// 09:30 in New York in winter: the time the chart service stamps a day's event with.
std::int64_t eventTime(const char* date) { return std::int64_t{day(date)} * 86400 + 14 * 3600 + 30 * 60; }

struct DataSplit {
  const char* date;
  double numerator, denominator;
};
struct DataDividend {
  const char* date;
  double amount;
};

QuoteSeries series(std::vector<DataSplit> splits, std::vector<DataDividend> dividends) {
  QuoteSeries s;
  // -18000 seconds is five hours behind UTC, so the 14:30 UTC stamps fall at 09:30 local on the
  // same calendar date.
  s.gmtoffset = -18000;
  for (const auto& x : splits) s.splits.push_back({eventTime(x.date), x.numerator, x.denominator});
  for (const auto& x : dividends) s.dividends.push_back({eventTime(x.date), x.amount});
  return s;
}

// ratioOrAmount is a split's ratio or a dividend's total; shares is what the proposal says was
// held on the event date.
struct Expected {
  T type;
  const char* date;
  double ratioOrAmount;
  double shares;
};

struct Case {
  const char* name;
  std::vector<Transaction> transactions;
  std::vector<DataSplit> splits;
  std::vector<DataDividend> dividends;
  std::vector<Expected> proposals;
  // Ids of entered transactions the check must question, in order.
  std::vector<std::int64_t> questionTxns;
};

// Where nothing is held on the event date (a split before the first buy or after selling out, a
// dividend after the sale) nothing is proposed. Shares bought on the ex-date itself miss the
// dividend, giving 100 x 0.2 = 20. A dividend entered 46 days after its ex-date no longer matches
// it, and a single dividend entered between two ex-dates matches only the earlier one, leaving the
// later proposed.
const std::vector<Case>& cases() {
  // Worked figures: a 4 to 1 split over 10 shares is proposed as ratio 4 with 10 held; 1 to 10
  // becomes ratio 0.1; a missing 0.255 on 100 shares is 25.5. With two splits the first lifts 100
  // shares to 200, the dividend between them is 0.10 x 3 = 0.30 a share on 200 = 60, and after the
  // second split 600 shares at 0.10 give 60 again. A split entered two days late and a reinvested
  // dividend count as entered and propose nothing.
  static const std::vector<Case> table = {
      {"split before the first buy", {txn(1, "2021-03-01", T::buy, "XYZ", 10, 50)}, {{"2020-08-31", 4, 1}}, {}, {}, {}},
      {"split entered two days late",
       {txn(1, "2020-01-02", T::buy, "XYZ", 10, 300), splitTxn(2, "2020-09-02", "XYZ", 4)},
       {{"2020-08-31", 4, 1}},
       {},
       {},
       {}},
      {"split missing",
       {txn(1, "2020-01-02", T::buy, "XYZ", 10, 300)},
       {{"2020-08-31", 4, 1}},
       {},
       {{T::split, "2020-08-31", 4, 10}},
       {}},
      {"reverse split",
       {txn(1, "2020-01-02", T::buy, "XYZ", 1000, 1)},
       {{"2020-06-01", 1, 10}},
       {},
       {{T::split, "2020-06-01", 0.1, 1000}},
       {}},
      {"split while sold out",
       {txn(1, "2020-01-02", T::buy, "XYZ", 10, 30), txn(2, "2020-05-01", T::sell, "XYZ", 10, 40)},
       {{"2020-08-31", 4, 1}},
       {},
       {},
       {}},
      {"dividend entered as a reinvestment",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30), txn(2, "2020-02-20", T::reinvest, "XYZ", 0.5, 50, 0, 25)},
       {},
       {{"2020-02-07", 0.25}},
       {},
       {}},
      {"dividend missing",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30)},
       {},
       {{"2020-02-07", 0.255}},
       {{T::dividend, "2020-02-07", 25.5, 100}},
       {}},
      {"dividend entered after the 45 days",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30), txn(2, "2020-03-24", T::dividend, "XYZ", 0, 0, 0, 25)},
       {},
       {{"2020-02-07", 0.25}},
       {{T::dividend, "2020-02-07", 25, 100}},
       {}},
      {"one dividend entered for two ex-dates",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30), txn(2, "2020-02-20", T::dividend, "XYZ", 0, 0, 0, 10)},
       {},
       {{"2020-02-03", 0.1}, {"2020-03-02", 0.1}},
       {{T::dividend, "2020-03-02", 10, 100}},
       {}},
      {"dividend after the position was sold",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30), txn(2, "2020-02-03", T::sell, "XYZ", 100, 31)},
       {},
       {{"2020-02-07", 0.25}},
       {},
       {}},
      {"shares bought on the ex-date miss it",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 30), txn(2, "2020-02-07", T::buy, "XYZ", 50, 30)},
       {},
       {{"2020-02-07", 0.2}},
       {{T::dividend, "2020-02-07", 20, 100}},
       {}},
      {"two splits in one range, dividends counted on the accepted splits",
       {txn(1, "2020-01-02", T::buy, "XYZ", 100, 60)},
       {{"2020-03-02", 2, 1}, {"2020-06-01", 3, 1}},
       // The data states the April dividend after the June split: 0.10 a share is 0.30 of April's.
       {{"2020-04-01", 0.1}, {"2020-07-01", 0.1}},
       {{T::split, "2020-03-02", 2, 100},
        {T::dividend, "2020-04-01", 60, 200},
        {T::split, "2020-06-01", 3, 200},
        {T::dividend, "2020-07-01", 60, 600}},
       {}},
      {"split the data does not know",
       {txn(1, "2020-01-02", T::buy, "XYZ", 10, 300), splitTxn(2, "2020-05-01", "XYZ", 2)},
       {},
       {},
       {},
       {2}},
      {"split entered with another ratio",
       {txn(1, "2020-01-02", T::buy, "XYZ", 10, 300), splitTxn(2, "2020-08-31", "XYZ", 2)},
       {{"2020-08-31", 4, 1}},
       {},
       {{T::split, "2020-08-31", 4, 10}},
       {2}},
  };
  return table;
}

TEST(CorporateActions, TableOfCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto portfolio = test::portfolioNode(7, LotMethod::fifo, c.transactions);
    const ActionCheck check =
        checkCorporateActions(*portfolio, {{"XYZ", actionEventsFromSeries(series(c.splits, c.dividends))}});
    // A count mismatch returns from the whole test, so the later cases in the table are not run.
    ASSERT_EQ(check.proposals.size(), c.proposals.size());
    for (size_t i = 0; i < c.proposals.size(); ++i) {
      const ActionProposal& got = check.proposals[i];
      const Expected& want = c.proposals[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(got.portfolioId, 7);
      EXPECT_EQ(got.transaction.symbol, "XYZ");
      EXPECT_EQ(got.transaction.type, want.type);
      EXPECT_EQ(formatDate(got.transaction.date), want.date);
      EXPECT_NEAR(got.sharesHeld, want.shares, 1e-9);
      EXPECT_FALSE(got.reason.empty());
      if (want.type == T::split) {
        EXPECT_NEAR(got.transaction.ratio, want.ratioOrAmount, 1e-12);
      } else {
        EXPECT_NEAR(got.transaction.amount, want.ratioOrAmount, 1e-9);
        // Per-share amount times shares must give back the total within half a cent, e.g. 0.255 x
        // 100 = 25.5.
        EXPECT_NEAR(got.amountPerShare * got.sharesHeld, want.ratioOrAmount, 0.005);
        // Each proposed dividend carries the estimated-dividend note.
        EXPECT_EQ(got.transaction.note, kEstimatedDividendNote);
      }
    }
    ASSERT_EQ(check.questions.size(), c.questionTxns.size());
    for (size_t i = 0; i < c.questionTxns.size(); ++i) {
      EXPECT_EQ(check.questions[i].txnId, c.questionTxns[i]);
      EXPECT_FALSE(check.questions[i].reason.empty());
    }
  }
}

TEST(CorporateActions, GroupChecksEachPortfolioAndSkipsSymbolsWithoutData) {
  Node group;
  group.kind = NodeKind::group;
  test::adopt(group, test::portfolioNode(
                         1, LotMethod::fifo,
                         {txn(1, "2020-01-02", T::buy, "XYZ", 10, 300), txn(2, "2020-01-02", T::buy, "ABC", 10, 300)}));
  test::adopt(group, test::portfolioNode(2, LotMethod::fifo, {txn(3, "2020-02-02", T::buy, "XYZ", 5, 300)}));
  auto& watch = test::adopt(group, test::portfolioNode(3, LotMethod::fifo, {}));
  watch.kind = NodeKind::watchlist;
  // Symbols from every portfolio, each once and here in ascending order, though XYZ was bought
  // first.
  EXPECT_EQ(actionSymbols(group), (std::vector<std::string>{"ABC", "XYZ"}));
  const ActionCheck check =
      checkCorporateActions(group, {{"XYZ", actionEventsFromSeries(series({{"2020-08-31", 4, 1}}, {}))}});
  // ABC has no data and is skipped; each portfolio holding XYZ gets its own proposal, in portfolio
  // order, with the second showing its own 5 shares.
  ASSERT_EQ(check.proposals.size(), 2u);
  EXPECT_EQ(check.proposals[0].portfolioId, 1);
  EXPECT_EQ(check.proposals[1].portfolioId, 2);
  EXPECT_DOUBLE_EQ(check.proposals[1].sharesHeld, 5);
}

TEST(CorporateActions, SplitsBeforeTheDataBeginsAreNotQuestioned) {
  const auto portfolio = test::portfolioNode(
      1, LotMethod::fifo, {txn(1, "2010-01-04", T::buy, "XYZ", 10, 30), splitTxn(2, "2012-05-01", "XYZ", 2)});
  QuoteSeries s = series({}, {});
  // A single bar marks where the data begins, and the split entered before it cannot be checked
  // against the data.
  s.bars.push_back({eventTime("2015-01-02"), 1, 1, 1, 1, 1, 0});
  const ActionEvents events = actionEventsFromSeries(s);
  EXPECT_EQ(formatDate(events.knownFrom), "2015-01-02");
  EXPECT_TRUE(checkCorporateActions(*portfolio, {{"XYZ", events}}).questions.empty());
}

}  // namespace
}  // namespace pv
