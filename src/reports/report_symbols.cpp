/*
 * Helpers the report builders share: naming a symbol, flagging its row and finding the portfolios
 * under a node.
 */
#include "reports/report_symbols.h"

#include "model/datastore.h"
#include "model/quote.h"
#include "reports/report.h"

namespace pv {
namespace {

void collectPortfolios(const Node& node, std::vector<const Node*>& out) {
  if (node.kind == NodeKind::portfolio) out.push_back(&node);
  // The node itself is checked before this return, but a watchlist's subtree is never descended,
  // so a portfolio beneath a watchlist is never collected.
  if (node.kind == NodeKind::watchlist) return;
  for (const auto& child : node.children) collectPortfolios(*child, out);
}

}  // namespace

std::string nameWithShort(const DataStore& store, const std::string& symbol, bool isShort) {
  const std::string name = store.companyName(symbol);
  if (!isShort) return name;
  // A short symbol with no company name shows just "(short)".
  return name.empty() ? "(short)" : name + " (short)";
}

int alertAndQuoteFlags(const DataStore& store, const QuoteTable& quotes, const std::string& symbol, bool isShort) {
  int flags = isShort ? kFlagShort : 0;
  for (const Alert& alert : store.alerts())
    if (alert.symbol == symbol && alert.enabled && !alert.armed) flags |= kFlagAlert;
  // A quote served from the cache sets the cached-quote flag; a symbol missing from the table gets
  // no such flag.
  if (const Quote* quote = quotes.find(symbol); quote && quote->fromCache) flags |= kFlagCachedQuote;
  return flags;
}

std::vector<const Node*> reportPortfolios(const Node& node) {
  std::vector<const Node*> out;
  collectPortfolios(node, out);
  return out;
}

}  // namespace pv
