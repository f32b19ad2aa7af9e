/*
 * Builds the list rows for a node. A portfolio node gets one holding row per position, lot rows
 * under each expanded holding, a Cash row when cash is tracked, and a closing Total row. A
 * watchlist-tree node gets one row per distinct symbol across the watchlists beneath it. Positions
 * come from the cache through nodeResult when one is given. Weights are computed over the flat
 * holdings before category grouping, and lot rows are inserted only after grouping.
 */
#include "accounting/holding_rows.h"

#include "accounting/node_traits.h"
#include "accounting/position_cache.h"
#include "accounting/position_engine.h"
#include "accounting/row_values.h"
#include "model/app_settings.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/quote.h"

#include <cmath>
#include <unordered_set>

namespace pv {
namespace {

ListRow holdingRow(const DataStore& store, const Node& node, const Position& p, CostMethod method,
                   const Quote* quote, const std::map<std::string, AlertFlags>& alerts) {
  ListRow row;
  row.kind = RowKind::holding;
  row.symbol = p.symbol;
  row.name = storedName(store, p.symbol);
  row.category = categoryOf(store, node, p.symbol);
  row.date = p.firstDate;
  row.lotCount = static_cast<int>(p.lots.size());
  // A holding with a single lot is never expandable, because portfolioRows expands only holdings
  // with hasLots.
  row.hasLots = row.lotCount >= 2;
  row.isClosed = std::fabs(p.shares) <= 1e-9;
  row.isShort = p.shares < -1e-9;
  row.isPosition = true;
  row.shares = p.shares;
  const bool average = method == CostMethod::average;
  // Basis and realized gain follow the cost method: average uses the average figures, any other
  // method the lot totals. Buy price is basis over shares, so a basis of 1500 on 100 shares gives
  // 15.
  row.basis = average ? p.avgBasis : p.lotCost;
  row.buyPrice = std::fabs(p.shares) > 1e-9 ? row.basis / p.shares : 0.0;
  row.realized = average ? p.realizedAvg : p.realizedLots;
  row.income = p.income;
  applyQuote(row, quote);
  applyAlertFlags(row, alerts);
  // Value and gain fields need both a quote and open shares; otherwise they keep whatever a fresh
  // ListRow holds.
  if (row.hasQuote && !row.isClosed) {
    row.value = row.shares * row.last;
    row.gain = row.value - row.basis;
    row.gainPct = percentOf(row.gain, row.basis);
    row.dayGain = row.shares * row.change;
    row.absBasis = std::fabs(row.basis);
    row.prevValue = std::fabs(row.prevClose * row.shares);
  }
  // A holding without a quote still shows its realized gain and income.
  row.totalReturn = row.gain + row.realized + row.income;
  row.totalReturnPct = percentOf(row.totalReturn, row.basis);
  return row;
}

ListRow lotRow(const ListRow& holding, const Lot& lot, const Quote* quote) {
  ListRow row;
  row.kind = RowKind::lot;
  row.level = holding.level + 1;
  row.symbol = holding.symbol;
  row.name = holding.name;
  row.category = holding.category;
  row.isPosition = true;
  row.lotTxnId = lot.txnId;
  row.lotPortfolioId = lot.portfolioId;
  row.date = lot.date;
  row.shares = lot.shares;
  row.isShort = lot.shares < 0;
  row.basis = lot.cost;
  // A lot with effectively no shares gets a buy price of 0 instead of a division by zero.
  row.buyPrice = std::fabs(lot.shares) <= 1e-12 ? 0.0 : lot.cost / lot.shares;
  applyQuote(row, quote);
  if (row.hasQuote) {
    row.value = row.shares * row.last;
    row.gain = row.value - lot.cost;
    row.gainPct = percentOf(row.gain, lot.cost);
    row.dayGain = row.shares * row.change;
  }
  return row;
}

// Holding rows are grouped first and lot rows slotted in afterwards (a lot row carries its
// holding's category, so it lands under the same header either way).
std::vector<ListRow> withLotRows(std::vector<ListRow> holdings, const PortfolioResult& r, const QuoteTable& quotes) {
  // Reserves room for each holding or header row, each lot of an expanded holding, and the Cash
  // and Total rows that portfolioRows appends. No push exceeds this, so the `symbol` reference
  // into rows stays valid while lot rows are added.
  size_t count = holdings.size() + 2;
  for (const ListRow& row : holdings)
    if (row.expanded) count += static_cast<size_t>(row.lotCount);
  std::vector<ListRow> rows;
  rows.reserve(count);
  for (ListRow& row : holdings) {
    const bool expanded = row.expanded;
    rows.push_back(std::move(row));
    if (!expanded) continue;
    const size_t holdingAt = rows.size() - 1;
    const std::string& symbol = rows[holdingAt].symbol;
    const Quote* quote = quotes.find(symbol);
    for (const Lot& lot : r.positions.at(symbol).lots) rows.push_back(lotRow(rows[holdingAt], lot, quote));
  }
  return rows;
}

std::vector<ListRow> portfolioRows(const DataStore& store, const Node& node, const QuoteTable& quotes,
                                   const RowOptions& options, PositionCache* positions) {
  PortfolioResult computed;
  const PortfolioResult& r = nodeResult(positions, node, computed);
  const CostMethod method = effectiveCostMethod(store, node);
  const bool trackCash = effectiveTrackCash(store, node);
  const double cashBalance = trackCash ? trackedCash(store, node) : 0.0;
  const auto alerts = alertFlagsBySymbol(store);
  std::vector<ListRow> holdings;
  holdings.reserve(r.positions.size());
  double totalValue = 0;

  for (const auto& [symbol, position] : r.positions) {
    // Uses the same 1e-9 threshold as isClosed: closed positions are dropped unless showClosed is
    // set.
    if (!(std::fabs(position.shares) > 1e-9) && !options.showClosed) continue;
    ListRow holding = holdingRow(store, node, position, method, quotes.find(symbol), alerts);
    if (holding.hasQuote && !holding.isClosed) totalValue += holding.value;
    holding.expanded = holding.hasLots && options.expanded.count(symbol) > 0;
    holdings.push_back(std::move(holding));
  }

  // Weights are percents of quoted open value plus cash. Holdings worth 600 and 300 with 100 cash
  // give 60, 30 and 10. A total of 1e-9 or less leaves every weight untouched.
  if (trackCash) totalValue += cashBalance;
  const bool hasTotalValue = totalValue > 1e-9;
  if (hasTotalValue)
    for (ListRow& row : holdings)
      if (row.hasQuote) row.weight = row.value / totalValue * 100;

  if (options.groupByCategory && anyCategory(holdings)) holdings = groupByCategory(std::move(holdings), true);
  std::vector<ListRow> rows = withLotRows(std::move(holdings), r, quotes);

  ListRow cash;
  if (trackCash) {
    cash.kind = RowKind::cash;
    cash.symbol = "Cash";
    cash.name = "Cash balance";
    cash.hasQuote = true;
    cash.isPosition = true;
    cash.value = cash.basis = cashBalance;
    cash.income = r.interest;
    cash.weight = hasTotalValue ? cashBalance / totalValue * 100 : 0.0;
    // Pushed as a copy because cash.weight is read again when the Total row is built.
    rows.push_back(cash);
  }
  // With no holdings and no cash, the list is empty and gets no Total row.
  if (rows.empty()) return rows;

  ListRow total;
  total.kind = RowKind::total;
  total.symbol = total.name = "Total";
  total.isPosition = true;
  sumHoldings(total, rows);
  // Cash enters the Total row only after sumHoldings, and deriveTotalPercents runs only in this
  // case.
  if (trackCash) {
    total.basis += cashBalance;
    total.value += cashBalance;
    total.absBasis += std::fabs(cashBalance);
    total.prevValue += std::fabs(cashBalance);
    total.income += r.interest;
    total.weight += cash.weight;
    total.hasQuote = true;
    deriveTotalPercents(total);
  }
  rows.push_back(std::move(total));
  return rows;
}

// Descends into every child, whatever its kind.
void visitWatchlists(const Node& node, std::vector<const Node*>& found) {
  if (node.kind == NodeKind::watchlist) found.push_back(&node);
  for (const auto& child : node.children) visitWatchlists(*child, found);
}

std::vector<ListRow> watchRows(const DataStore& store, const Node& node, const QuoteTable& quotes,
                               const RowOptions& options) {
  std::vector<const Node*> lists;
  visitWatchlists(node, lists);
  const auto alerts = alertFlagsBySymbol(store);
  std::unordered_set<std::string> seen;
  std::vector<ListRow> rows;
  for (const Node* list : lists) {
    for (const WatchItem& item : list->items) {
      // A symbol on several watchlists appears once, carrying the note and start of the first list
      // met depth-first.
      if (!seen.insert(item.symbol).second) continue;
      ListRow row;
      row.kind = RowKind::watch;
      row.symbol = item.symbol;
      row.name = storedName(store, item.symbol);
      row.note = item.note;
      row.category = categoryOf(store, node, item.symbol);
      applyQuote(row, quotes.find(item.symbol));
      applyAlertFlags(row, alerts);
      row.watchStart = item.start;
      row.watchStartDate = item.startDate;
      // The watch change needs a positive start, which is the divisor, and a positive last price.
      // A start of 50 and a last of 55 give a change of 5 and 10 %.
      if (item.start > 0 && row.hasQuote && row.last > 0) {
        row.hasWatch = true;
        row.watchChange = row.last - item.start;
        row.watchPct = (row.last - item.start) / item.start * 100;
      }
      rows.push_back(std::move(row));
    }
  }
  if (options.groupByCategory && anyCategory(rows)) rows = groupByCategory(std::move(rows), false);
  return rows;
}

}  // namespace

RowOptions RowOptions::fromSettings(const AppSettings& settings, std::set<std::string> expanded) {
  return RowOptions{settings.showClosed, settings.groupByCategory, std::move(expanded)};
}

std::vector<ListRow> buildRows(const DataStore& store, const Node& node, const QuoteTable& quotes,
                               const RowOptions& options, PositionCache* positions) {
  return inWatchlistTree(store, node) ? watchRows(store, node, quotes, options)
                                      : portfolioRows(store, node, quotes, options, positions);
}

}  // namespace pv
