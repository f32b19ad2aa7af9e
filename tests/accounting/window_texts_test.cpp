// What the main window shows of a node without drawing it: the status-bar summary, the tree's
// percents and fired-alert mark, and the trade markers of a symbol.
#include <gtest/gtest.h>

#include "accounting/list_row.h"
#include "accounting/node_badges.h"
#include "accounting/status_texts.h"
#include "accounting/trades_for_symbol.h"
#include "model/datastore.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

// The day percent divides dayGain by prevValue, 345.6 / 12000 = 2.88%, and the gain percent
// divides unrealized by absBasis, -500 / 10000 = -5.00%. Amounts get thousands separators and two
// decimals, and the changes get a sign.
TEST(StatusTexts, PortfolioAndWatchlistSummaries) {
  NodeSummary portfolio;
  portfolio.value = 12345.6;
  portfolio.prevValue = 12000;
  portfolio.dayGain = 345.6;
  portfolio.unrealized = -500;
  portfolio.absBasis = 10000;
  EXPECT_EQ(summaryStatusText(portfolio), "Value 12,345.60   Day +345.60 (+2.88%)   Gain -500.00 (-5.00%)");
  NodeSummary watch;
  watch.isWatch = true;
  watch.symbols = 4;
  watch.avgDayPct = -1.25;
  EXPECT_EQ(summaryStatusText(watch), "4 symbols   Day -1.25%");
  // The Watch part appears only once watchCount is above 0, and it shows avgWatchPct.
  watch.watchCount = 2;
  watch.avgWatchPct = 10;
  EXPECT_EQ(summaryStatusText(watch), "4 symbols   Day -1.25%   Watch +10.00%");
}

TEST(NodeBadges, PercentsOnlyWhereThereIsSomethingToMeasure) {
  NodeSummary empty;
  // An empty summary, with quoted at 0, offers neither percent.
  EXPECT_FALSE(nodePercents(empty).day);
  EXPECT_FALSE(nodePercents(empty).gain);
  NodeSummary held;
  held.quoted = 1;
  held.prevValue = 200;
  held.dayGain = 10;
  held.basis = 400;
  held.unrealized = -100;
  // Here 10 / 200 = 5% for the day and -100 / 400 = -25% for the gain, taken from basis since held
  // is not a watch.
  EXPECT_DOUBLE_EQ(*nodePercents(held).day, 5);
  EXPECT_DOUBLE_EQ(*nodePercents(held).gain, -25);
  NodeSummary watch;
  watch.isWatch = true;
  watch.quoted = 3;
  watch.avgDayPct = 1.5;
  EXPECT_DOUBLE_EQ(*nodePercents(watch).day, 1.5);
  EXPECT_FALSE(nodePercents(watch).gain) << "no watch start prices yet";
}

TEST(NodeBadges, AFiredAlertMarksTheNodesThatHoldItsSymbol) {
  DataStore store;
  Node* list = store.addNode(store.watchlists(), NodeKind::watchlist, "Tech");
  list->items.push_back(WatchItem{"NVDA", {}, 0, 0});
  Node* other = store.addNode(store.watchlists(), NodeKind::watchlist, "Other");
  Alert alert;
  alert.symbol = "NVDA";
  alert.enabled = true;
  alert.armed = true;
  store.alerts().push_back(alert);
  // An alert counts as fired only while it is enabled and no longer armed. The mark follows the
  // alert's symbol into each watchlist that holds it, so Other, which has no NVDA, stays unmarked.
  EXPECT_FALSE(hasFiredAlert(store, *list)) << "armed: not fired";
  store.alerts().back().armed = false;
  EXPECT_TRUE(hasFiredAlert(store, *list));
  EXPECT_FALSE(hasFiredAlert(store, *other));
  store.alerts().back().enabled = false;
  EXPECT_FALSE(hasFiredAlert(store, *list)) << "switched off";
}

TEST(TradesForSymbol, MarkersOfTheShownPortfoliosSortedByDay) {
  DataStore store;
  // The fixture supplies the node ids used below: 100 is a group, 101 a portfolio and 110 a
  // watchlist.
  ASSERT_TRUE(store.load(test::testDataPath("app/populated.json")).ok());
  // The group: every portfolio's trades, named; sorted by day; dividends left out.
  const auto group = tradesForSymbol(store, store.findNode(100), "aapl");
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group[0].label, "Buy 50 @ 131.01  (2021-01-05, IRA)");
  EXPECT_TRUE(group[0].buy);
  const auto single = tradesForSymbol(store, store.findNode(101), "MSFT");
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(single[1].label, "Sell 10 @ 336.34  (2023-08-01)");
  EXPECT_FALSE(single[1].buy);
  // A watchlist shown: all portfolios.
  const auto watched = tradesForSymbol(store, store.findNode(110), "TSLA");
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0].label, "Sell Short 5 @ 188.27  (2023-02-01, Roth IRA)");
}

}  // namespace
}  // namespace pv
