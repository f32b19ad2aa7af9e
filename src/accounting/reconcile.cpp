/*
 * Compares positions replayed up to asOf with a broker's holdings, one row per symbol. Our open
 * positions fill the rows first, and broker holdings then add into them. Two flag maps record
 * which side named each symbol. statusOf checks presence first, then shares, then cost. std::map
 * keeps the rows sorted by symbol.
 */
#include "accounting/reconcile.h"

#include "accounting/position_engine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pv {
namespace {

constexpr double kShareTolerance = 0.0005;

ReconcileStatus statusOf(const ReconcileRow& row, bool ours, bool atBroker) {
  if (!atBroker) return ReconcileStatus::onlyOurs;
  if (!ours) return ReconcileStatus::onlyBroker;
  if (std::fabs(row.ourShares - row.brokerShares) > kShareTolerance) return ReconcileStatus::shares;
  if (row.brokerCostKnown) {
    // For example, 3 lots with a cost of 50000 give max(0.03, 5), so 5 is allowed. The added 1e-9
    // absorbs floating error at the exact edge.
    const double allowed = std::max(0.01 * static_cast<double>(std::max<size_t>(row.ourLots, 1)),
                                    0.0001 * std::fabs(row.ourCost));
    if (std::fabs(row.ourCost - row.brokerCost) > allowed + 1e-9) return ReconcileStatus::cost;
  }
  return ReconcileStatus::match;
}

}  // namespace

Reconciliation reconcile(const Node& portfolio, const std::vector<BrokerHolding>& broker, DayNumber asOf) {
  Reconciliation out;
  out.asOf = asOf;
  std::map<std::string, ReconcileRow> rows;
  std::map<std::string, bool> ours, atBroker;
  for (const auto& [symbol, p] : computePortfolio(portfolio, asOf).positions) {
    if (p.shares == 0) continue;  // closed: nothing for the broker to hold
    ReconcileRow& row = rows[symbol];
    row.symbol = symbol;
    row.ourShares = p.shares;
    row.ourCost = p.lotCost;
    row.ourLots = p.lots.size();
    ours[symbol] = true;
  }
  for (const BrokerHolding& h : broker) {
    ReconcileRow& row = rows[h.symbol];
    row.symbol = h.symbol;
    // A symbol held in several of the file's accounts counts once, summed.
    row.brokerCostKnown = (atBroker[h.symbol] ? row.brokerCostKnown : true) && h.costKnown;
    row.brokerShares += h.shares;
    row.brokerCost += h.cost;
    atBroker[h.symbol] = true;
  }
  for (auto& [symbol, row] : rows) {
    // operator[] yields false for a symbol the other side never set.
    row.status = statusOf(row, ours[symbol], atBroker[symbol]);
    out.rows.push_back(std::move(row));
  }
  return out;
}

const char* reconcileStatusKey(ReconcileStatus status) {
  switch (status) {
    case ReconcileStatus::match: return "match";
    case ReconcileStatus::shares: return "shares";
    case ReconcileStatus::cost: return "cost";
    case ReconcileStatus::onlyOurs: return "onlyOurs";
    case ReconcileStatus::onlyBroker: return "onlyBroker";
  }
  // Reached only for a value outside the enum.
  return "match";
}

}  // namespace pv
