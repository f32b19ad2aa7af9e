#include "accounting/position_engine.h"

#include "accounting/position_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace pv {
namespace {

// The transactions to replay, in (date, id) order; the stored list normally is already.
std::vector<const Transaction*> replayOrder(const Node& portfolio, DayNumber asOf) {
  std::vector<const Transaction*> order;
  order.reserve(portfolio.transactions.size());
  for (const Transaction& t : portfolio.transactions)
    if (asOf == 0 || t.date <= asOf) order.push_back(&t);
  const auto before = [](const Transaction* a, const Transaction* b) { return transactionBefore(*a, *b); };
  if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
  return order;
}

}  // namespace

PortfolioResult computePortfolio(const Node& portfolio, DayNumber asOf) {
  PortfolioResult result;
  PositionRules rules(result, portfolio.lotMethod, portfolio.id);
  std::vector<OpenPosition> open;
  // Symbols resolve once to an index into `open`; the views point into the node's transactions.
  std::unordered_map<std::string_view, size_t> indexOf;

  for (const Transaction* t : replayOrder(portfolio, asOf)) {
    result.cash += cashEffect(*t);
    if (t->type == TransactionType::deposit) result.netDeposits += std::fabs(t->amount);
    if (t->type == TransactionType::withdrawal) result.netDeposits -= std::fabs(t->amount);
    if (t->symbol.empty()) {
      if (t->type == TransactionType::interest) result.interest += t->amount;
      continue;
    }
    const auto [it, added] = indexOf.try_emplace(t->symbol, open.size());
    if (added) {
      open.emplace_back();
      open.back().position.symbol = t->symbol;
    }
    rules.apply(open[it->second], *t);
  }

  for (OpenPosition& o : open) {
    std::string symbol = o.position.symbol;
    result.positions.emplace(std::move(symbol), std::move(o.position));
  }
  return result;
}

PortfolioResult computeNode(const Node& node) {
  if (node.kind == NodeKind::portfolio) return computePortfolio(node, 0);
  PortfolioResult result;
  if (node.kind == NodeKind::watchlist) return result;
  bool empty = true;
  for (const auto& child : node.children) {
    if (child->kind == NodeKind::watchlist) continue;
    PortfolioResult part = computeNode(*child);
    if (empty) {
      result = std::move(part);
      empty = false;
    } else {
      mergeResult(result, part);
    }
  }
  return result;
}

void mergeResult(PortfolioResult& target, const PortfolioResult& source) {
  for (const auto& [symbol, from] : source.positions) {
    auto [it, added] = target.positions.try_emplace(symbol);
    Position& to = it->second;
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
    std::stable_sort(to.lots.begin(), to.lots.end(), [](const Lot& a, const Lot& b) { return a.date < b.date; });
  }
  target.realized.insert(target.realized.end(), source.realized.begin(), source.realized.end());
  target.warnings.insert(target.warnings.end(), source.warnings.begin(), source.warnings.end());
  target.cash += source.cash;
  target.interest += source.interest;
  target.netDeposits += source.netDeposits;
}

}  // namespace pv
