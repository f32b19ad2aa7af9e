/*
 * Gathers the chart's trade markers for one symbol by walking the node tree depth first. It keeps
 * the buy, sell, short-sale and cover transactions of portfolio nodes and labels each one, then
 * sorts the markers by day.
 */
#include "accounting/trades_for_symbol.h"

#include "accounting/node_traits.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/record_codes.h"
#include "model/text_utils.h"

#include <algorithm>

namespace pv {
namespace {

bool isTrade(TransactionType type) {
  return type == TransactionType::buy || type == TransactionType::sell || type == TransactionType::shortsell ||
         type == TransactionType::buytocover;
}

void collect(const Node& node, const std::string& symbol, bool namePortfolios, std::vector<TradeMark>& marks) {
  if (node.kind == NodeKind::portfolio) {
    for (const Transaction& t : node.transactions) {
      if (t.symbol != symbol || !isTrade(t.type)) continue;
      std::string label = std::string(transactionTypeLabel(t.type)) + " " + formatShares(t.shares) + " @ " +
                          formatPrice(t.price) + "  (" + formatDate(t.date);
      // The portfolio name is added only when the walk starts above a single portfolio.
      if (namePortfolios) label += ", " + node.name;
      label += ")";
      marks.push_back({t.date, t.type == TransactionType::buy || t.type == TransactionType::buytocover, std::move(label)});
    }
  }
  // The walk descends into the children of every node, not only of portfolios.
  for (const auto& child : node.children) collect(*child, symbol, namePortfolios, marks);
}

}  // namespace

std::vector<TradeMark> tradesForSymbol(const DataStore& store, const Node* shown, const std::string& symbol) {
  // A null node, or one in the watchlist tree, falls back to the root of all portfolios.
  const Node& node = shown && !inWatchlistTree(store, *shown) ? *shown : store.portfolios();
  std::vector<TradeMark> marks;
  collect(node, normalizeSymbol(symbol), node.kind != NodeKind::portfolio, marks);
  // The stable sort keeps same-day trades in tree order and stored order.
  std::stable_sort(marks.begin(), marks.end(), [](const TradeMark& a, const TradeMark& b) { return a.day < b.day; });
  return marks;
}

}  // namespace pv
