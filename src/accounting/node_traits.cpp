/*
 * Answers questions about a node that depend on its subtree: which tree it belongs to, the cost
 * method and cash tracking a root or group takes from its portfolios, the tracked cash balance,
 * and the category of a symbol. The subtree walks go depth first through anyInSubtree. Only
 * inWatchlistTree reads the DataStore argument.
 */
#include "accounting/node_traits.h"

#include "model/datastore.h"

namespace pv {
namespace {

// Calls `visit` for the node and every descendant, depth first, until it returns true.
template <typename Visit>
bool anyInSubtree(const Node& node, const Visit& visit) {
  // Stops the whole walk at the first node for which visit returns true.
  if (visit(node)) return true;
  for (const auto& child : node.children)
    if (anyInSubtree(*child, visit)) return true;
  return false;
}

const std::string* ownCategory(const Node& node, const std::string& symbol) {
  const auto it = node.categories.find(symbol);
  // A stored but empty category counts as none.
  return it == node.categories.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

bool inWatchlistTree(const DataStore& store, const Node& node) {
  const Node* top = &node;
  while (top->parent) top = top->parent;
  // The top of the watchlist tree itself is matched by identity, and any other root must be a
  // watchlist.
  return top == &store.watchlists() || top->kind == NodeKind::watchlist;
}

CostMethod effectiveCostMethod(const DataStore&, const Node& node) {
  if (node.kind == NodeKind::portfolio) return node.costMethod;
  // A leaf that is not a portfolio, such as a watchlist, is treated as lots.
  if (!node.isContainer()) return CostMethod::lots;
  bool anyPortfolio = false;
  const bool anyLots = anyInSubtree(node, [&](const Node& n) {
    if (n.kind != NodeKind::portfolio) return false;
    anyPortfolio = true;
    // The walk stops at the first portfolio that does not use average. A group without portfolios
    // therefore gives lots.
    return n.costMethod != CostMethod::average;
  });
  return anyPortfolio && !anyLots ? CostMethod::average : CostMethod::lots;
}

bool effectiveTrackCash(const DataStore&, const Node& node) {
  return anyInSubtree(node, [](const Node& n) { return n.kind == NodeKind::portfolio && n.trackCash; });
}

double trackedCash(const DataStore&, const Node& node) {
  double cash = 0;
  anyInSubtree(node, [&cash](const Node& n) {
    if (n.kind == NodeKind::portfolio && n.trackCash)
      for (const Transaction& t : n.transactions) cash += cashEffect(t);
    // Returning false lets the walk visit every node in the subtree.
    return false;
  });
  return cash;
}

std::string categoryOf(const DataStore&, const Node& node, const std::string& symbol) {
  if (const std::string* own = ownCategory(node, symbol)) return *own;
  if (!node.isContainer()) return {};
  const std::string* found = nullptr;
  anyInSubtree(node, [&](const Node& n) {
    // Only portfolios and watchlists are asked; the walk stops at the first one that has a
    // category.
    if (n.kind == NodeKind::portfolio || n.kind == NodeKind::watchlist) found = ownCategory(n, symbol);
    return found != nullptr;
  });
  return found ? *found : std::string();
}

}  // namespace pv
