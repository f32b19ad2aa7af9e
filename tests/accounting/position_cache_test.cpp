/*
 * Checks that PositionCache::result keeps matching a full computeNode replay. Histories builds a
 * seeded random store: a group with two portfolios, a third portfolio at the top, and different
 * lot methods, filled with 300 random transactions. It can then apply one random change at a time,
 * such as an add, delete, edit, split, transfer or lot-method switch. After each change the test
 * compares the cache with a replay for every node it lists, by JSON and by warnings. A second test
 * stores a buy after a sale dated before it, and expects the same match.
 */
#include "accounting/position_cache.h"

#include "accounting/position_engine.h"
#include "accounting/result_json.h"
#include "model/datastore.h"

#include <gtest/gtest.h>

#include <random>

namespace pv {
namespace {

// Random histories of every transaction kind in two portfolios of a group and one at the top,
// changed one step at a time in every way the windows can change them; after each step the kept
// results must equal a replay from scratch, realized pieces and warnings in the same order.
class Histories {
 public:
  // A fixed seed makes every failure repeat exactly.
  explicit Histories(unsigned seed) : m_random(seed) {
    Node& group = *m_store.addNode(m_store.portfolios(), NodeKind::group, "Accounts");
    m_portfolios = {m_store.addNode(group, NodeKind::portfolio, "Broker"),
                    m_store.addNode(group, NodeKind::portfolio, "Retirement"),
                    m_store.addNode(m_store.portfolios(), NodeKind::portfolio, "Trading")};
    m_portfolios[1]->lotMethod = LotMethod::lifo;
    m_portfolios[2]->lotMethod = LotMethod::hifo;
    m_store.addNode(m_store.portfolios(), NodeKind::watchlist, "Ideas");
    for (int i = 0; i < 300; ++i) add();
  }

  DataStore& store() { return m_store; }
  std::vector<const Node*> nodes() const {
    // The nodes listed are the portfolios root, the group (the first portfolio's parent) and the
    // three portfolios.
    std::vector<const Node*> all{&m_store.portfolios(), m_portfolios[0]->parent};
    all.insert(all.end(), m_portfolios.begin(), m_portfolios.end());
    return all;
  }

  // One change; returns what it was, for the failure message.
  std::string change() {
    // pick(9) gives 0 to 8, so the default branch handles 8.
    switch (pick(9)) {
      case 0:
        add();
        return "add";
      case 1: {
        const std::int64_t id = anyId();
        // anyId returns 0 when the chosen portfolio has no transactions, and then nothing is
        // deleted.
        if (id) m_store.deleteTransaction(id);
        return "delete";
      }
      case 2:
        // The shares move by −10 to +9 but never drop below zero.
        return edit([this](Transaction& t) { t.shares = std::max(0.0, t.shares + pick(20) - 10.0); }, "shares");
      case 3:
        // The date moves by −200 to +199 days.
        return edit([this](Transaction& t) { t.date += pick(400) - 200; }, "date move");
      case 4:
        return edit([this](Transaction& t) { t.symbol = symbol(); }, "symbol rename");
      case 5:
        return edit([this](Transaction& t) { t.price = 1 + pick(300); }, "price");
      case 6: {
        Transaction split = make(TransactionType::split);
        split.ratio = pick(2) ? 2.0 : 0.5;
        m_store.addTransaction(portfolio(), split);
        return "split";
      }
      case 7: {
        // Shares go from one portfolio to another: out here, in there.
        Transaction out = make(TransactionType::sharesout);
        Transaction in = out;
        in.type = TransactionType::sharesin;
        // The shares coming in carry an older basis date and an amount of 20 per share.
        in.basisDate = out.date - 300;
        in.amount = out.shares * 20;
        m_store.addTransaction(*m_portfolios[0], out);
        m_store.addTransaction(*m_portfolios[1], in);
        return "transfer";
      }
      default: {
        Node& p = portfolio();
        p.lotMethod = static_cast<LotMethod>(pick(4));
        // The method is written straight onto the node, so the store is flagged through markDirty.
        m_store.markDirty();
        return "lot method";
      }
    }
  }

 private:
  // Draws a value from 0 to n − 1 from the seeded generator.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  // One of six one-letter symbols, A to F.
  std::string symbol() { return std::string(1, static_cast<char>('A' + pick(6))); }
  Node& portfolio() { return *m_portfolios[pick(3)]; }

  Transaction make(TransactionType type) {
    Transaction t;
    t.type = type;
    // Dates fall in a 3000-day span starting at day 40000.
    t.date = 40000 + pick(3000);
    // Deposits, withdrawals, interest and fees get no symbol.
    if (type != TransactionType::deposit && type != TransactionType::withdrawal && type != TransactionType::interest &&
        type != TransactionType::fee)
      t.symbol = symbol();
    t.shares = 1 + pick(50);
    t.price = 5 + pick(200);
    t.fees = pick(3) == 0 ? 4.95 : 0;
    t.amount = 10 + pick(500);
    t.ratio = 2;
    t.dist = static_cast<DistributionKind>(pick(4));
    return t;
  }

  void add() {
    Transaction t = make(static_cast<TransactionType>(pick(kTransactionTypeCount)));
    Node& p = portfolio();
    // About a third of sales and covers pick 1 to 5 shares from a random transaction id in the
    // same portfolio. This id is often not an open lot, which exercises the fallback.
    if ((t.type == TransactionType::sell || t.type == TransactionType::buytocover) && !p.transactions.empty() &&
        pick(3) == 0)
      t.lots = {LotPick{p.transactions[pick(static_cast<int>(p.transactions.size()))].id, 1.0 + pick(5)}};
    m_store.addTransaction(p, t);
  }

  std::int64_t anyId() {
    Node& p = portfolio();
    if (p.transactions.empty()) return 0;
    return p.transactions[pick(static_cast<int>(p.transactions.size()))].id;
  }

  template <class Change>
  std::string edit(Change change, const char* what) {
    const std::int64_t id = anyId();
    if (!id) return what;
    // The stored transaction is copied, changed and then put back through replaceTransaction.
    Transaction t = *m_store.findTransaction(id).transaction;
    change(t);
    m_store.replaceTransaction(id, t);
    return what;
  }

  std::mt19937 m_random;
  DataStore m_store;
  std::vector<Node*> m_portfolios;
};

TEST(PositionCache, EqualsAWholeReplayAfterEveryKindOfChange) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Histories histories(seed);
    PositionCache cache(histories.store());
    for (int step = 0; step < 120; ++step) {
      // Step 0 compares the starting state before any change.
      const std::string what = step == 0 ? "start" : histories.change();
      for (const Node* node : histories.nodes()) {
        const PortfolioResult expected = computeNode(*node);
        const PortfolioResult& kept = cache.result(*node);
        // The results are compared as JSON, so every field and the order of realized pieces must
        // match.
        ASSERT_EQ(portfolioResultJson(kept), portfolioResultJson(expected))
            << "seed " << seed << ", step " << step << " (" << what << "), node " << node->name;
        ASSERT_EQ(kept.warnings, expected.warnings) << "seed " << seed << ", step " << step << " (" << what << ")";
      }
    }
  }
}

TEST(PositionCache, AStoredListOutOfOrderIsReplayedWhole) {
  DataStore store;
  Node& p = *store.addNode(store.portfolios(), NodeKind::portfolio, "P");
  Transaction buy;
  buy.id = 10;
  buy.date = 40100;
  buy.symbol = "X";
  buy.shares = 10;
  buy.price = 5;
  Transaction sell = buy;
  sell.id = 11;
  // Transaction 11 is stored after the buy but dated before it.
  sell.date = 40000;  // before the buy, though stored after it
  sell.type = TransactionType::sell;
  p.transactions = {buy, sell};
  // The list is assigned straight to the node, so the store is flagged through markDirty before
  // the cache is built.
  store.markDirty();
  PositionCache cache(store);
  EXPECT_EQ(portfolioResultJson(cache.result(p)), portfolioResultJson(computeNode(p)));
}

}  // namespace
}  // namespace pv
