/*
 * Fills the status-bar NodeSummary of a node. nodeSummary chooses the watchlist path or the
 * portfolio path by the tree the node sits in. The watchlist path gathers the distinct symbols of
 * every watchlist in the subtree and averages their quote percentages. The portfolio path reads a
 * cached or freshly computed PortfolioResult and totals each open, quoted position on the basis of
 * the node's effective cost method.
 */
#include "accounting/holding_rows.h"

#include "accounting/node_traits.h"
#include "accounting/position_cache.h"
#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/quote.h"

#include <cmath>
#include <map>

namespace pv {
namespace {

void watchSummary(const Node& node, const QuoteTable& quotes, NodeSummary& s) {
  // Symbol -> the first positive start price it was listed with (0 when none).
  std::map<std::string, double> starts;
  // A generic lambda that receives itself, so it can recurse through the children.
  const auto visit = [&](const Node& n, const auto& self) -> void {
    if (n.kind == NodeKind::watchlist)
      for (const WatchItem& item : n.items) {
        // operator[] enters every symbol, even one without a positive start price, so it still
        // counts in symbols and quoted.
        double& start = starts[item.symbol];
        if (start <= 0 && item.start > 0) start = item.start;
      }
    for (const auto& child : n.children) self(*child, self);
  };
  visit(node, visit);
  double daySum = 0, watchSum = 0;
  for (const auto& [symbol, start] : starts) {
    ++s.symbols;
    const Quote* quote = quotes.find(symbol);
    if (!quote) continue;
    ++s.quoted;
    daySum += quote->changePercent;
    // For example, a start of 50 and a last price of 55 add 10 to the watch sum.
    if (start > 0 && quote->last > 0) {
      watchSum += (quote->last - start) / start * 100;
      ++s.watchCount;
    }
  }
  s.avgDayPct = s.quoted > 0 ? daySum / s.quoted : 0.0;
  s.avgWatchPct = s.watchCount > 0 ? watchSum / s.watchCount : 0.0;
}

void portfolioSummary(const DataStore& store, const Node& node, const QuoteTable& quotes, PositionCache* positions,
                      NodeSummary& s) {
  PortfolioResult computed;
  const PortfolioResult& r = nodeResult(positions, node, computed);
  const bool average = effectiveCostMethod(store, node) == CostMethod::average;
  for (const auto& [symbol, p] : r.positions) {
    // Realized gains and income count for every position, including closed ones, before the share
    // filter below.
    s.realized += average ? p.realizedAvg : p.realizedLots;
    s.income += p.income;
    // Closed positions (|shares| at or below 1e-9, or NaN) add nothing to value or basis.
    if (!(std::fabs(p.shares) > 1e-9)) continue;
    const Quote* quote = quotes.find(symbol);
    if (!quote) {
      ++s.unquoted;
      continue;
    }
    const double basis = average ? p.avgBasis : p.lotCost;
    const double value = p.shares * quote->last;
    s.value += value;
    s.basis += basis;
    s.absBasis += std::fabs(basis);
    // The previous value is the previous close times shares, taken as an absolute value so shorts
    // add a positive base. For example, -10 shares at last 20 with change 1 give 190.
    s.prevValue += std::fabs((quote->last - quote->change) * p.shares);
    s.unrealized += value - basis;
    s.dayGain += p.shares * quote->change;
    ++s.quoted;
  }
  s.income += r.interest;
  if (effectiveTrackCash(store, node)) {
    s.cash = trackedCash(store, node);
    // Tracked cash raises value but not basis, so it never affects unrealized gain.
    s.value += s.cash;
  }
  s.dayPct = s.prevValue > 1e-9 ? s.dayGain / s.prevValue * 100 : 0.0;
  s.gainPct = s.absBasis > 1e-9 ? s.unrealized / s.absBasis * 100 : 0.0;
}

}  // namespace

NodeSummary nodeSummary(const DataStore& store, const Node& node, const QuoteTable& quotes, PositionCache* positions) {
  NodeSummary s;
  s.isWatch = inWatchlistTree(store, node);
  if (s.isWatch)
    watchSummary(node, quotes, s);
  else
    portfolioSummary(store, node, quotes, positions, s);
  return s;
}

}  // namespace pv
