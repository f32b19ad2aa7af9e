/*
 * Replays a portfolio's transactions, in the order transactionBefore defines, into a
 * PortfolioResult, and combines results up a tree of nodes. computePortfolio first checks whether
 * the stored list is already in order, then replays it either in place or through a sorted list of
 * pointers. Replay keeps cash, deposits and interest itself and passes each symbol's transactions
 * to PositionRules on that symbol's OpenPosition. finish then moves the positions into the result.
 * computeNode recurses through groups and folds the children in with addChildResult and
 * mergeResult, which both leave each symbol's lots ordered by date.
 */
#include "accounting/position_engine.h"

#include "accounting/position_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace pv {
namespace {

// One pass over a portfolio's transactions; symbols resolve once to an index into `m_open`
// (the views point into the node's transactions, which outlive the pass).
class Replay {
 public:
  Replay(PortfolioResult& result, const Node& portfolio)
      : m_result(result), m_rules(result, portfolio.lotMethod, portfolio.id) {}

  void apply(const Transaction& t) {
    m_result.cash += cashEffect(t);
    if (t.type == TransactionType::deposit) m_result.netDeposits += std::fabs(t.amount);
    if (t.type == TransactionType::withdrawal) m_result.netDeposits -= std::fabs(t.amount);
    // A transaction with no symbol changes only cash, deposits and interest. An interest
    // transaction that has a symbol instead goes to that position's income through PositionRules.
    if (t.symbol.empty()) {
      if (t.type == TransactionType::interest) m_result.interest += t.amount;
      return;
    }
    // The index offered is m_open.size() before the push, so a new symbol's index is exactly the
    // slot emplace_back fills next. An existing symbol reuses its slot.
    const auto [it, added] = m_indexOf.try_emplace(t.symbol, m_open.size());
    if (added) {
      m_open.emplace_back();
      m_open.back().position.symbol = t.symbol;
    }
    m_rules.apply(m_open[it->second], t);
  }

  void finish() {
    for (OpenPosition& o : m_open) {
      // The symbol is copied so the key gets its own string while the Position, symbol included,
      // is moved in whole.
      std::string symbol = o.position.symbol;
      m_result.positions.emplace(std::move(symbol), std::move(o.position));
    }
  }

 private:
  PortfolioResult& m_result;
  PositionRules m_rules;
  std::vector<OpenPosition> m_open;
  std::unordered_map<std::string_view, size_t> m_indexOf;
};

// stable_sort keeps lots that share a date in the order they were appended.
void sortLotsByDate(Position& p) {
  std::stable_sort(p.lots.begin(), p.lots.end(), [](const Lot& a, const Lot& b) { return a.date < b.date; });
}

bool closesLots(const Transaction& t) {
  return t.type == TransactionType::sell || t.type == TransactionType::buytocover;
}

}  // namespace

PortfolioResult computePortfolio(const Node& portfolio, DayNumber asOf) {
  PortfolioResult result;
  const std::vector<Transaction>& all = portfolio.transactions;
  // The stored list is normally in (date, id) order already; then it is replayed in place.
  bool sorted = true;
  size_t closes = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // One out-of-order pair anywhere sends the whole replay down the sorted path. closes counts
    // the sells and buy-to-covers for the reserve below.
    if (i > 0 && transactionBefore(all[i], all[i - 1])) sorted = false;
    closes += closesLots(all[i]);
  }
  // A close usually relieves a few lots; reserving spares the copies of a growing piece list
  // (reserve that stays untouched costs no memory).
  result.realized.reserve(closes * 3);

  Replay replay(result, portfolio);
  // asOf 0 means there is no cut-off. In the sorted branch the first transaction past asOf ends
  // the loop, because every later one is dated no earlier. The unsorted branch filters before it
  // sorts.
  const auto included = [asOf](const Transaction& t) { return asOf == 0 || t.date <= asOf; };
  if (sorted) {
    for (const Transaction& t : all) {
      if (!included(t)) break;
      replay.apply(t);
    }
  } else {
    std::vector<const Transaction*> order;
    order.reserve(all.size());
    for (const Transaction& t : all)
      if (included(t)) order.push_back(&t);
    // stable_sort keeps stored order among transactions that transactionBefore treats as equal.
    std::stable_sort(order.begin(), order.end(),
                     [](const Transaction* a, const Transaction* b) { return transactionBefore(*a, *b); });
    for (const Transaction* t : order) replay.apply(*t);
  }
  replay.finish();
  return result;
}

PortfolioResult computeNode(const Node& node) {
  if (node.kind == NodeKind::portfolio) return computePortfolio(node, 0);
  PortfolioResult result;
  // A watchlist yields a default result, and so does a group whose children are all watchlists.
  if (node.kind == NodeKind::watchlist) return result;
  bool first = true;
  for (const auto& child : node.children) {
    if (child->kind == NodeKind::watchlist) continue;
    // first stays true until a non-watchlist child has been added. So the first such child is
    // moved in whole and every later one is merged.
    addChildResult(result, first, computeNode(*child));
    first = false;
  }
  return result;
}

void addChildResult(PortfolioResult& group, bool first, PortfolioResult child) {
  if (!first) {
    mergeResult(group, child);
    return;
  }
  // The same as merging into an empty result, without copying.
  group = std::move(child);
  // Sorting here gives the first child the same date-ordered lots that mergeResult produces for
  // the others.
  for (auto& entry : group.positions) sortLotsByDate(entry.second);
}

void mergeResult(PortfolioResult& target, const PortfolioResult& source) {
  for (const auto& [symbol, from] : source.positions) {
    auto [it, added] = target.positions.try_emplace(symbol);
    Position& to = it->second;
    // A new entry takes the source's symbol and every amount adds. firstDate keeps the earliest
    // nonzero date, with 0 meaning none. For example, 5 into a target of 0 gives 5, 3 into a
    // target of 5 gives 3, and 0 into a target of 5 leaves 5.
    if (added) to.symbol = from.symbol;
    to.shares += from.shares;
    to.lotCost += from.lotCost;
    to.avgBasis += from.avgBasis;
    to.shortProceeds += from.shortProceeds;
    to.realizedLots += from.realizedLots;
    to.realizedAvg += from.realizedAvg;
    to.income += from.income;
    to.fees += from.fees;
    if (from.firstDate != 0 && (to.firstDate == 0 || from.firstDate < to.firstDate)) to.firstDate = from.firstDate;
    to.lots.insert(to.lots.end(), from.lots.begin(), from.lots.end());
    sortLotsByDate(to);
  }
  // The source's realized pieces and warnings follow those already in target, so they appear in
  // child merge order.
  target.realized.insert(target.realized.end(), source.realized.begin(), source.realized.end());
  target.warnings.insert(target.warnings.end(), source.warnings.begin(), source.warnings.end());
  target.cash += source.cash;
  target.interest += source.interest;
  target.netDeposits += source.netDeposits;
}

}  // namespace pv
