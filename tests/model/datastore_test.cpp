/*
 * Tests DataStore's node tree and transactions on a fixture: group G holding portfolio A, plus
 * portfolio B under Portfolios and watchlist W under Watchlists. The roots have ids 1 and 2, while
 * the nodes and transactions added in these tests draw ids from one counter starting at 100. The
 * tests cover date-then-id ordering, the removal of lot picks when their lot is deleted, the rules
 * for moving nodes, resetting alert references when a node is deleted, which symbols need quotes,
 * which company name is kept, and first-run content.
 */
#include "model/datastore.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// Every trade has price 1. The ratio is set only for the split in the quote-symbol test.
Transaction trade(TransactionType type, const char* symbol, double shares, DayNumber date, double ratio = 0) {
  Transaction t;
  t.type = type;
  t.symbol = symbol;
  t.shares = shares;
  t.price = 1;
  t.date = date;
  t.ratio = ratio;
  return t;
}

class DataStoreTest : public ::testing::Test {
 protected:
  DataStore store;
  // Members initialize in declaration order, so group, a, b and w take ids 100 to 103 and the
  // first transaction gets 104.
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "G");
  Node* a = store.addNode(*group, NodeKind::portfolio, "A");
  Node* b = store.addNode(store.portfolios(), NodeKind::portfolio, "B");
  Node* w = store.addNode(store.watchlists(), NodeKind::watchlist, "W");
};

TEST_F(DataStoreTest, IdsComeFromOneCounterStartingAt100) {
  EXPECT_EQ(group->id, 100);
  EXPECT_EQ(a->id, 101);
  EXPECT_EQ(store.addTransaction(*a, trade(TransactionType::buy, "X", 1, 10)), 104);
  EXPECT_EQ(store.findNode(101), a);
  // Id 2 finds the watchlists root, whose id lies below the counter's start.
  EXPECT_EQ(store.findNode(2), &store.watchlists());
  EXPECT_EQ(store.findNode(999), nullptr);
  EXPECT_EQ(DataStore::nodePath(*a), "Portfolios / G / A");
  EXPECT_EQ(store.addNode(*a, NodeKind::portfolio, "not under a portfolio"), nullptr);
}

TEST_F(DataStoreTest, TransactionsStayInDateThenIdOrder) {
  store.addTransaction(*a, trade(TransactionType::buy, "X", 1, 20));
  store.addTransaction(*a, trade(TransactionType::buy, "X", 1, 10));
  Transaction explicitId = trade(TransactionType::buy, "X", 1, 20);
  explicitId.id = 50;
  store.addTransaction(*a, explicitId);
  std::vector<std::int64_t> ids;
  for (const Transaction& t : a->transactions) ids.push_back(t.id);
  // The date-20 trade got id 104 and the date-10 trade got 105. Sorting by date and then id gives
  // (10, 105) first, then the explicit id 50 ahead of 104 on date 20.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{105, 50, 104}));
}

TEST_F(DataStoreTest, DeletingATransactionRemovesPicksOfItsLot) {
  const auto lot = store.addTransaction(*a, trade(TransactionType::buy, "X", 10, 10));
  Transaction sell = trade(TransactionType::sell, "X", 5, 20);
  // Deleting the lot removes the pick of 3 shares that points to it. The pick of unknown lot 999
  // stays. Deleting the same lot a second time returns false.
  sell.lots = {{lot, 3}, {999, 2}};
  const auto sellId = store.addTransaction(*a, sell);
  EXPECT_TRUE(store.deleteTransaction(lot));
  EXPECT_FALSE(store.deleteTransaction(lot));
  const auto found = store.findTransaction(sellId);
  ASSERT_TRUE(found.transaction);
  EXPECT_EQ(found.portfolio, a);
  ASSERT_EQ(found.transaction->lots.size(), 1u);
  EXPECT_EQ(found.transaction->lots[0].lot, 999);
}

TEST_F(DataStoreTest, MoveNodeRules) {
  Node* c = store.addNode(store.portfolios(), NodeKind::portfolio, "C");
  // Within the same parent: moving B (index 1) to index 3 lands it after C.
  EXPECT_TRUE(store.moveNode(b->id, 1, 3));
  EXPECT_EQ(store.portfolios().children[1].get(), c);
  EXPECT_EQ(store.portfolios().children[2].get(), b);
  // An index past the end, here 99, appends the node to the new parent and resets its parent
  // pointer.
  EXPECT_TRUE(store.moveNode(c->id, group->id, 99));
  EXPECT_EQ(group->children.back().get(), c);
  EXPECT_EQ(c->parent, group);
  EXPECT_FALSE(store.moveNode(group->id, group->id, 0));    // into itself
  EXPECT_FALSE(store.moveNode(group->id, a->id, 0));        // into a portfolio
  // A node cannot cross from the portfolio tree into the watchlists root (id 2), and a root cannot
  // be moved at all.
  EXPECT_FALSE(store.moveNode(a->id, 2, 0));                // into the other tree
  EXPECT_FALSE(store.moveNode(1, 2, 0));                    // a root
  Node* sub = store.addNode(*group, NodeKind::group, "Sub");
  EXPECT_FALSE(store.moveNode(group->id, sub->id, 0));      // into its own subtree
}

TEST_F(DataStoreTest, DeleteNodeClearsAlertPortfolios) {
  Alert alert;
  alert.symbol = "X";
  alert.portfolio = a->id;
  store.alerts().push_back(alert);
  EXPECT_FALSE(store.deleteNode(1));
  // Root 1 cannot be deleted. Deleting group G takes A with it, so the alert's portfolio reference
  // drops to 0 and id 101 is no longer found.
  EXPECT_TRUE(store.deleteNode(group->id));
  EXPECT_EQ(store.alerts()[0].portfolio, 0);
  EXPECT_EQ(store.findNode(101), nullptr);
}

TEST_F(DataStoreTest, QuoteSymbolsCoverHoldingsWatchItemsAndEnabledAlerts) {
  store.addTransaction(*a, trade(TransactionType::buy, "HELD", 10, 10));
  store.addTransaction(*a, trade(TransactionType::buy, "SOLD", 10, 10));
  store.addTransaction(*a, trade(TransactionType::sell, "SOLD", 10, 11));
  store.addTransaction(*b, trade(TransactionType::shortsell, "SHORT", 5, 10));
  store.addTransaction(*b, trade(TransactionType::split, "SHORT", 0, 11, 2));
  store.addTransaction(*b, trade(TransactionType::buytocover, "SHORT", 9, 12));
  w->items.push_back({"WATCHED", "", 0, 0});
  Alert on, off;
  on.symbol = "ALERTED";
  off.symbol = "DISABLED";
  off.enabled = false;
  store.alerts() = {on, off};
  // SOLD nets to zero shares and is left out. SHORT stays: 5 shares sold short, doubled by the
  // split to 10, minus 9 covered, leaves 1 still short. The disabled alert's symbol is left out,
  // and the list comes out alphabetical.
  EXPECT_EQ(store.quoteSymbols(), (std::vector<std::string>{"ALERTED", "HELD", "SHORT", "WATCHED"}));
  EXPECT_EQ(DataStore::heldSymbols(*b), (std::vector<std::string>{"SHORT"}));
}

TEST_F(DataStoreTest, FirstNonEmptyNameWins) {
  // A blank name is refused, and the first real name is stored trimmed. A later name for the same
  // symbol returns false and changes nothing.
  EXPECT_FALSE(store.setName("X", "   "));
  EXPECT_TRUE(store.setName("X", "  First Corp "));
  EXPECT_FALSE(store.setName("X", "Second Corp"));
  EXPECT_EQ(store.companyName("X"), "First Corp");
  // The lookup answers for Y, which has no stored name. Once Y is on watchlist W, fillMissingNames
  // copies that answer into names().
  store.setNameLookup([](const std::string& s) { return s == "Y" ? "From directory" : ""; });
  EXPECT_EQ(store.companyName("Y"), "From directory");
  w->items.push_back({"Y", "", 0, 0});
  EXPECT_TRUE(store.fillMissingNames());
  EXPECT_EQ(store.names().at("Y"), "From directory");
}

TEST(DataStoreDefaults, FirstRunContent) {
  DataStore store;
  store.addDefaults();
  // The first-run defaults leave the store dirty, with two watchlists and one portfolio.
  EXPECT_TRUE(store.dirty());
  ASSERT_EQ(store.watchlists().children.size(), 2u);
  EXPECT_EQ(store.watchlists().children[0]->name, "Market Indexes ETFs");
  EXPECT_EQ(store.watchlists().children[1]->items.size(), 6u);
  EXPECT_EQ(store.watchlists().children[1]->items[5].symbol, "META");
  ASSERT_EQ(store.portfolios().children.size(), 1u);
  EXPECT_EQ(store.portfolios().children[0]->name, "My Portfolio");
  EXPECT_EQ(store.portfolios().children[0]->kind, NodeKind::portfolio);
}

}  // namespace
}  // namespace pv
