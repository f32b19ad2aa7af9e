/*
 * Tests buildRows, which turns a portfolio, group or watchlist node into display rows: holdings,
 * expanded lots, category headers, a cash row and a total. The tests also cover the summary and
 * inherited-setting helpers that go with it. The fixture owns a DataStore holding group G with
 * portfolios A and B, plus a QuoteTable and RowOptions. Each test adds transactions through the
 * store, sets quotes and options, and then rebuilds the rows. WatchRowsTest adds a watchlists
 * group with two lists to the same store.
 */
#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

// The percent change is measured against the previous close, last − change. For example, quote(12,
// 1) gives 1 / 11 × 100 ≈ 9.09.
Quote quote(double last, double change) {
  Quote q;
  q.last = last;
  q.change = change;
  q.changePercent = change / (last - change) * 100;
  return q;
}

class HoldingRowsTest : public testing::Test {
 protected:
  void add(Node* portfolio, std::initializer_list<Transaction> txns) {
    for (const Transaction& t : txns) store.addTransaction(*portfolio, t);
  }
  std::vector<ListRow> rows(const Node& node) { return buildRows(store, node, quotes, options); }
  // Returns the first row of the given kind, also matching the symbol when one is given. Returns
  // nullptr when no row matches.
  static const ListRow* find(const std::vector<ListRow>& rows, RowKind kind, const std::string& symbol = {}) {
    for (const ListRow& r : rows)
      if (r.kind == kind && (symbol.empty() || r.symbol == symbol)) return &r;
    return nullptr;
  }
  // Encodes each row as kind number, nesting level and symbol, so "1:0:AAA" is a top-level row of
  // kind 1 for AAA. In these tests headers show as 0, holdings as 1, lots as 2, cash as 3, watch
  // rows as 4 and totals as 5.
  static std::vector<std::string> symbols(const std::vector<ListRow>& rows) {
    std::vector<std::string> out;
    for (const ListRow& r : rows) out.push_back(std::to_string(static_cast<int>(r.kind)) + ":" + std::to_string(r.level) + ":" + r.symbol);
    return out;
  }

  DataStore store;
  QuoteTable quotes;
  // Both flags start off and no symbol is expanded.
  RowOptions options{false, false, {}};
  // Members are initialised in declaration order, so store already exists when the group and its
  // two portfolios are added.
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "G");
  Node* a = store.addNode(*group, NodeKind::portfolio, "A");
  Node* b = store.addNode(*group, NodeKind::portfolio, "B");
};

TEST_F(HoldingRowsTest, QuotedAndUnquotedHoldingsAndTheTotal) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-02", T::buy, "BBB", 5, 20),
          txn(3, "2024-01-03", T::sell, "BBB", 1, 30), txn(4, "2024-01-04", T::dividend, "BBB", 0, 0, 0, 2)});
  quotes.set("AAA", quote(12, 1));
  store.setName("AAA", "Alpha Corp");
  // AAA is worth 10 × 12 = 120 against a cost of 100, and its price rose 1 from a previous close
  // of 11. BBB has no quote, so AAA carries the whole weight.
  const auto list = rows(*a);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"1:0:AAA", "1:0:BBB", "5:0:Total"}));

  const ListRow& aaa = list[0];
  EXPECT_EQ(aaa.name, "Alpha Corp");
  EXPECT_DOUBLE_EQ(aaa.value, 120);
  EXPECT_DOUBLE_EQ(aaa.gain, 20);
  EXPECT_DOUBLE_EQ(aaa.gainPct, 20);
  EXPECT_DOUBLE_EQ(aaa.dayGain, 10);
  EXPECT_DOUBLE_EQ(aaa.prevClose, 11);
  EXPECT_DOUBLE_EQ(aaa.prevValue, 110);
  EXPECT_DOUBLE_EQ(aaa.buyPrice, 10);
  EXPECT_DOUBLE_EQ(aaa.weight, 100);
  EXPECT_EQ(aaa.date, test::day("2024-01-01"));

  // BBB keeps 4 of its 5 shares at 20 each, so its basis is 80. Selling one share at 30 gives 10
  // realized, and the dividend adds 2, so the total return is 12 / 80 = 15%.
  const ListRow& bbb = list[1];  // no quote: realized and income only
  EXPECT_FALSE(bbb.hasQuote);
  EXPECT_DOUBLE_EQ(bbb.value, 0);
  EXPECT_DOUBLE_EQ(bbb.weight, 0);
  EXPECT_DOUBLE_EQ(bbb.basis, 80);
  EXPECT_DOUBLE_EQ(bbb.totalReturn, 10 + 2);
  EXPECT_DOUBLE_EQ(bbb.totalReturnPct, 15);

  const ListRow& total = list[2];
  EXPECT_TRUE(total.isPosition);
  // The total's percent uses only the quoted basis of 100, so 20 + 10 + 2 = 32 gives 32%.
  EXPECT_DOUBLE_EQ(total.basis, 100);  // quoted holdings only
  EXPECT_DOUBLE_EQ(total.value, 120);
  EXPECT_DOUBLE_EQ(total.gainPct, 20);
  EXPECT_DOUBLE_EQ(total.totalReturn, 20 + 10 + 2);
  EXPECT_DOUBLE_EQ(total.totalReturnPct, 32);
  EXPECT_DOUBLE_EQ(total.dayPct, 10.0 / 110 * 100);
}

TEST_F(HoldingRowsTest, ClosedPositionsOnlyWithShowClosed) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-02", T::sell, "AAA", 10, 15),
          txn(3, "2024-01-03", T::buy, "CCC", 1, 10)});
  quotes.set("CCC", quote(10, 0));
  // Without showClosed, the closed AAA row is hidden and its realized 50 (10 × (15 − 10)) is also
  // left out of the total.
  auto list = rows(*a);
  EXPECT_EQ(find(list, RowKind::holding, "AAA"), nullptr);
  EXPECT_DOUBLE_EQ(find(list, RowKind::total)->realized, 0);

  options.showClosed = true;
  list = rows(*a);
  const ListRow* closed = find(list, RowKind::holding, "AAA");
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->isClosed);
  EXPECT_DOUBLE_EQ(closed->shares, 0);
  EXPECT_DOUBLE_EQ(closed->realized, 50);
  EXPECT_DOUBLE_EQ(find(list, RowKind::total)->realized, 50);
}

// Ten shares shorted at 50 now cost 400 to cover, so the gain is 100, which is 20% of the absolute
// basis of 500. The price fell from 42 to 40, which adds 2 × 10 = 20 for the day.
TEST_F(HoldingRowsTest, ShortHoldingGainsWhenThePriceFalls) {
  add(a, {txn(1, "2024-01-01", T::shortsell, "SSS", 10, 50)});
  quotes.set("SSS", quote(40, -2));
  const ListRow row = rows(*a)[0];
  EXPECT_TRUE(row.isShort);
  EXPECT_DOUBLE_EQ(row.shares, -10);
  EXPECT_DOUBLE_EQ(row.basis, -500);
  EXPECT_DOUBLE_EQ(row.value, -400);
  EXPECT_DOUBLE_EQ(row.gain, 100);
  EXPECT_DOUBLE_EQ(row.gainPct, 20);
  EXPECT_DOUBLE_EQ(row.dayGain, 20);
  EXPECT_DOUBLE_EQ(row.absBasis, 500);
}

// A's sale of 10 at 20 uses the first lot at 10: 100 realized, leaving a basis of 200. Under the
// average method the cost is 15 per share: 50 realized, leaving 150. The group uses the average
// only when every portfolio in it does, and an empty group falls back to lots.
TEST_F(HoldingRowsTest, GroupShowsAverageBasesOnlyWhenEveryPortfolioUsesThem) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-02", T::buy, "AAA", 10, 20),
          txn(3, "2024-01-03", T::sell, "AAA", 10, 20)});
  add(b, {txn(4, "2024-01-01", T::buy, "BBB", 1, 1)});
  a->costMethod = CostMethod::average;
  EXPECT_EQ(effectiveCostMethod(store, *group), CostMethod::lots);
  EXPECT_DOUBLE_EQ(rows(*group)[0].basis, 200);
  EXPECT_DOUBLE_EQ(rows(*group)[0].realized, 100);
  b->costMethod = CostMethod::average;
  EXPECT_EQ(effectiveCostMethod(store, *group), CostMethod::average);
  EXPECT_DOUBLE_EQ(rows(*group)[0].basis, 150);
  EXPECT_DOUBLE_EQ(rows(*group)[0].realized, 50);
  Node* emptyGroup = store.addNode(store.portfolios(), NodeKind::group, "Empty");
  EXPECT_EQ(effectiveCostMethod(store, *emptyGroup), CostMethod::lots);
}

// B's cash is 40 + 1 − 100 = −59, which is why the total value is 120 − 59 = 61. The total return
// of 20 + 1 = 21 is measured against the absolute basis of 100 + 59 = 159.
TEST_F(HoldingRowsTest, NegativeCashLowersTheTotalValue) {
  b->trackCash = true;
  add(b, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-02", T::deposit, "", 0, 0, 0, 40),
          txn(3, "2024-01-03", T::interest, "", 0, 0, 0, 1)});
  quotes.set("AAA", quote(12, 0));
  EXPECT_TRUE(effectiveTrackCash(store, *group));
  EXPECT_FALSE(effectiveTrackCash(store, *a));
  const auto list = rows(*group);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"1:0:AAA", "3:0:Cash", "5:0:Total"}));
  const double v = 120 - 59;
  EXPECT_DOUBLE_EQ(list[0].weight, 120 / v * 100);
  const ListRow& cash = list[1];
  EXPECT_EQ(cash.name, "Cash balance");
  EXPECT_DOUBLE_EQ(cash.value, -59);
  EXPECT_DOUBLE_EQ(cash.income, 1);
  EXPECT_DOUBLE_EQ(cash.weight, -59 / v * 100);
  const ListRow& total = list[2];
  EXPECT_DOUBLE_EQ(total.value, v);
  EXPECT_DOUBLE_EQ(total.basis, 100 - 59);
  EXPECT_DOUBLE_EQ(total.absBasis, 159);
  EXPECT_DOUBLE_EQ(total.weight, 100);
  EXPECT_DOUBLE_EQ(total.income, 1);
  EXPECT_DOUBLE_EQ(total.totalReturnPct, 21.0 / 159 * 100);
}

// A portfolio that does not track cash still records the money its trades cost; a group must
// not count that as spent cash of the portfolios that do track it.
TEST_F(HoldingRowsTest, GroupCashCountsOnlyTheTrackingPortfolios) {
  // A tracks cash: 10000 − 1000 leaves 9000. B spends 10000 on MSFT but does not track cash, so
  // its spending is not taken from the group's cash. The value is 1000 + 10000 + 9000 = 20000.
  a->name = "Cash account";
  a->trackCash = true;
  add(a, {txn(1, "2024-01-01", T::deposit, "", 0, 0, 0, 10000), txn(2, "2024-01-02", T::buy, "AAPL", 10, 100)});
  b->name = "Old IRA";
  add(b, {txn(3, "2024-01-02", T::buy, "MSFT", 50, 200)});
  quotes.set("AAPL", quote(100, 0));
  quotes.set("MSFT", quote(200, 0));

  const auto list = rows(*group);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"1:0:AAPL", "1:0:MSFT", "3:0:Cash", "5:0:Total"}));
  const double v = 1000 + 10000 + 9000;
  EXPECT_DOUBLE_EQ(list[2].value, 9000);
  EXPECT_DOUBLE_EQ(list[2].weight, 9000 / v * 100);
  EXPECT_DOUBLE_EQ(list[0].weight, 1000 / v * 100);
  EXPECT_DOUBLE_EQ(list[3].value, v);
  EXPECT_DOUBLE_EQ(list[3].basis, 11000 + 9000);

  const NodeSummary s = nodeSummary(store, *group, quotes);
  EXPECT_DOUBLE_EQ(s.cash, 9000);
  EXPECT_DOUBLE_EQ(s.value, v);
  // The portfolios root sums the same way; a lone non-tracking portfolio shows no cash at all.
  EXPECT_DOUBLE_EQ(nodeSummary(store, store.portfolios(), quotes).cash, 9000);
  EXPECT_EQ(find(rows(*b), RowKind::cash), nullptr);
}

// A node with nothing in it yields no rows. Once a portfolio tracks cash, the Cash and Total rows
// appear even at a zero balance.
TEST_F(HoldingRowsTest, EmptyNodeWithoutCashHasNoRows) {
  EXPECT_TRUE(rows(*group).empty());
  a->trackCash = true;
  EXPECT_EQ(symbols(rows(*group)), (std::vector<std::string>{"3:0:Cash", "5:0:Total"}));
}

// AAA has two lots, 10 at 10 and 5 at 14. Lot 2 is worth 5 × 12 = 60 against a cost of 70, so its
// gain is −10. ONE has a single lot and no quote.
TEST_F(HoldingRowsTest, ExpandedLotsFollowTheirHolding) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-02", T::buy, "AAA", 5, 14),
          txn(3, "2024-01-03", T::buy, "ONE", 1, 10)});
  quotes.set("AAA", quote(12, 1));
  options.expanded = {"AAA", "ONE"};
  auto list = rows(*a);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"1:0:AAA", "2:1:AAA", "2:1:AAA", "1:0:ONE", "5:0:Total"}));
  EXPECT_TRUE(list[0].expanded);
  EXPECT_EQ(list[0].lotCount, 2);
  EXPECT_FALSE(list[3].expanded);  // a single lot never opens
  const ListRow& lot = list[2];
  EXPECT_EQ(lot.lotTxnId, 2);
  EXPECT_EQ(lot.lotPortfolioId, a->id);
  EXPECT_DOUBLE_EQ(lot.buyPrice, 14);
  EXPECT_DOUBLE_EQ(lot.value, 60);
  EXPECT_DOUBLE_EQ(lot.gain, -10);
  EXPECT_DOUBLE_EQ(lot.totalReturn, 0);
  EXPECT_DOUBLE_EQ(list[0].weight, 100);  // lots add nothing to the total value

  // With categories on, the header is at level 0, holdings move to level 1 and their lots to level
  // 2. Uncategorised ONE goes under Others.
  a->categories["AAA"] = "Tech";
  options.groupByCategory = true;
  list = rows(*a);
  EXPECT_EQ(symbols(list), (std::vector<std::string>{"0:0:Tech", "1:1:AAA", "2:2:AAA", "2:2:AAA", "0:0:Others",
                                                      "1:1:ONE", "5:0:Total"}));
}

// Category headers are sorted by byte value, so "Zeta" comes before "alpha". Both the explicit
// "Others" and uncategorised CCC go into the final Others group. Zeta's figures use only quoted
// DDD: 20 against 10, out of a total of 11 + 20 = 31. categoryOf on a group searches its
// portfolios, while portfolio b does not see a's categories.
TEST_F(HoldingRowsTest, CategoryGroupsInByteOrderWithOthersLast) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 1, 10), txn(2, "2024-01-01", T::buy, "BBB", 1, 10),
          txn(3, "2024-01-01", T::buy, "CCC", 1, 10), txn(4, "2024-01-01", T::buy, "DDD", 1, 10)});
  add(b, {txn(5, "2024-01-01", T::buy, "EEE", 1, 10)});
  a->categories = {{"AAA", "alpha"}, {"BBB", "Others"}, {"DDD", "Zeta"}};
  b->categories = {{"EEE", "Zeta"}};
  quotes.set("AAA", quote(11, 1));
  quotes.set("DDD", quote(20, 0));
  options.groupByCategory = true;
  const auto list = rows(*group);
  EXPECT_EQ(symbols(list), (std::vector<std::string>{"0:0:Zeta", "1:1:DDD", "1:1:EEE", "0:0:alpha", "1:1:AAA",
                                                      "0:0:Others", "1:1:BBB", "1:1:CCC", "5:0:Total"}));
  const ListRow& zeta = list[0];
  EXPECT_TRUE(zeta.isPosition);
  EXPECT_TRUE(zeta.hasQuote);
  EXPECT_DOUBLE_EQ(zeta.value, 20);
  EXPECT_DOUBLE_EQ(zeta.basis, 10);  // EEE has no quote
  EXPECT_DOUBLE_EQ(zeta.gainPct, 100);
  EXPECT_NEAR(zeta.weight, 20.0 / 31 * 100, 1e-12);
  EXPECT_FALSE(list[5].hasQuote);
  EXPECT_EQ(list[5].category, "Others");
  EXPECT_EQ(categoryOf(store, *group, "EEE"), "Zeta");
  EXPECT_EQ(categoryOf(store, *group, "CCC"), "");
  EXPECT_EQ(categoryOf(store, *b, "DDD"), "");
}

// AAA has one alert still armed and one copy with armed cleared, so both flags are set. BBB's only
// alert is disabled, so neither flag is set.
TEST_F(HoldingRowsTest, AlertFlagsComeFromEnabledAlerts) {
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 1, 10), txn(2, "2024-01-01", T::buy, "BBB", 1, 10)});
  Alert armed;
  armed.symbol = "AAA";
  Alert fired = armed;
  fired.armed = false;
  Alert disabled;
  disabled.symbol = "BBB";
  disabled.enabled = false;
  disabled.armed = false;
  store.alerts() = {armed, fired, disabled};
  const auto list = rows(*a);
  EXPECT_TRUE(list[0].hasAlert);
  EXPECT_TRUE(list[0].alertFired);
  EXPECT_FALSE(list[1].hasAlert);
  EXPECT_FALSE(list[1].alertFired);
}

class WatchRowsTest : public HoldingRowsTest {
 protected:
  Node* watchGroup = store.addNode(store.watchlists(), NodeKind::group, "Lists");
  Node* first = store.addNode(*watchGroup, NodeKind::watchlist, "First");
  Node* second = store.addNode(*watchGroup, NodeKind::watchlist, "Second");
};

// Items are symbol, note, start price and start date. AAA appears in both lists, but the row takes
// the first list's note and start of 10, so 12 − 10 = 2, or 20%. Watchlists get no Total row.
TEST_F(WatchRowsTest, SymbolInTwoWatchlistsGivesOneRowFromTheFirst) {
  first->items = {{"AAA", "from first", 10, test::day("2024-01-02")}, {"BBB", "", 0, 0}};
  second->items = {{"AAA", "from second", 5, 0}, {"CCC", "", 4, 0}};
  quotes.set("AAA", quote(12, 1));
  quotes.set("CCC", quote(0, 0));
  const auto list = rows(*watchGroup);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"4:0:AAA", "4:0:BBB", "4:0:CCC"}));
  EXPECT_EQ(list[0].note, "from first");
  EXPECT_DOUBLE_EQ(list[0].watchStart, 10);
  EXPECT_EQ(list[0].watchStartDate, test::day("2024-01-02"));
  EXPECT_TRUE(list[0].hasWatch);
  EXPECT_DOUBLE_EQ(list[0].watchChange, 2);
  EXPECT_DOUBLE_EQ(list[0].watchPct, 20);
  EXPECT_FALSE(list[2].hasWatch);  // a last price of 0 gives no watch change
  EXPECT_FALSE(find(list, RowKind::total));
}

// The Tech header averages the day percents of AAA (+1/11) and BBB (−2/12). Its watch percent of
// 20 comes from AAA alone, because BBB has a start of 0.
TEST_F(WatchRowsTest, GroupHeadersAverageTheirMembers) {
  first->items = {{"AAA", "", 10, 0}, {"BBB", "", 0, 0}, {"CCC", "", 8, 0}};
  first->categories = {{"AAA", "Tech"}, {"BBB", "Tech"}};
  quotes.set("AAA", quote(12, 1));
  quotes.set("BBB", quote(10, -2));
  options.groupByCategory = true;
  const auto list = rows(*first);
  ASSERT_EQ(symbols(list), (std::vector<std::string>{"0:0:Tech", "4:1:AAA", "4:1:BBB", "0:0:Others", "4:1:CCC"}));
  EXPECT_TRUE(list[0].hasQuote);
  EXPECT_DOUBLE_EQ(list[0].dayPct, (100.0 / 11 - 200.0 / 12) / 2);
  EXPECT_TRUE(list[0].hasWatch);
  EXPECT_DOUBLE_EQ(list[0].watchPct, 20);
  EXPECT_FALSE(list[3].hasQuote);
  EXPECT_FALSE(list[3].hasWatch);
  EXPECT_FALSE(list[0].isPosition);
}

// AAA counts once among the three symbols. Its 20% watch change comes from the start of 10 in the
// second list, because the first list's entry has no start.
TEST_F(WatchRowsTest, SummaryOfWatchlistsCountsEachSymbolOnce) {
  first->items = {{"AAA", "", 0, 0}, {"BBB", "", 0, 0}};
  second->items = {{"AAA", "", 10, 0}, {"CCC", "", 0, 0}};
  quotes.set("AAA", quote(12, 1));
  quotes.set("BBB", quote(10, -2));
  const NodeSummary s = nodeSummary(store, *watchGroup, quotes);
  EXPECT_TRUE(s.isWatch);
  EXPECT_EQ(s.symbols, 3);
  EXPECT_EQ(s.quoted, 2);
  EXPECT_DOUBLE_EQ(s.avgDayPct, (100.0 / 11 - 200.0 / 12) / 2);
  EXPECT_EQ(s.watchCount, 1);
  EXPECT_DOUBLE_EQ(s.avgWatchPct, 20);
}

// Closed CCC adds 2 × 5 = 10 realized but is counted neither as quoted nor as unquoted. B's cash
// is 100 + 3 interest + 2 dividend = 105. The day gain is 10 × 2 = 20 on a previous value of 100.
TEST_F(HoldingRowsTest, SummaryOfPortfolios) {
  b->trackCash = true;
  add(a, {txn(1, "2024-01-01", T::buy, "AAA", 10, 10), txn(2, "2024-01-01", T::buy, "BBB", 1, 10),
          txn(3, "2024-01-01", T::buy, "CCC", 2, 10), txn(4, "2024-01-02", T::sell, "CCC", 2, 15)});
  add(b, {txn(5, "2024-01-01", T::deposit, "", 0, 0, 0, 100), txn(6, "2024-01-02", T::interest, "", 0, 0, 0, 3),
          txn(7, "2024-01-02", T::dividend, "AAA", 0, 0, 0, 2)});
  quotes.set("AAA", quote(12, 2));
  const NodeSummary s = nodeSummary(store, *group, quotes);
  EXPECT_FALSE(s.isWatch);
  EXPECT_EQ(s.quoted, 1);
  EXPECT_EQ(s.unquoted, 1);
  EXPECT_DOUBLE_EQ(s.realized, 10);
  EXPECT_DOUBLE_EQ(s.income, 5);
  EXPECT_DOUBLE_EQ(s.cash, 105);  // B's cash only: A does not track cash
  EXPECT_DOUBLE_EQ(s.value, 120 + 105);
  EXPECT_DOUBLE_EQ(s.basis, 100);
  EXPECT_DOUBLE_EQ(s.unrealized, 20);
  EXPECT_DOUBLE_EQ(s.dayGain, 20);
  EXPECT_DOUBLE_EQ(s.dayPct, 20);
  EXPECT_DOUBLE_EQ(s.gainPct, 20);
}

}  // namespace
}  // namespace pv
