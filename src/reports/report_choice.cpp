/*
 * Chooses which report builder runs and which node a report covers.
 */
#include "accounting/node_traits.h"
#include "model/datastore.h"
#include "reports/report_builders.h"

namespace pv {

Report buildReport(const DataStore& store, const Node& node, const QuoteTable& quotes, ReportKind kind, DayNumber from,
                   DayNumber to, AllocationGrouping grouping) {
  // Allocation falls out of the switch, so any kind the switch does not name also builds the
  // allocation report.
  switch (kind) {
    case ReportKind::transactions: return buildTransactionsReport(store, node, from, to);
    case ReportKind::gainLoss: return buildGainLossReport(store, node, quotes, from, to);
    case ReportKind::allocation: break;
  }
  return buildAllocationReport(store, node, quotes, grouping);
}

const Node& reportNode(const DataStore& store, std::int64_t id) {
  const Node* node = id != 0 ? store.findNode(id) : nullptr;
  // An id of 0, or one the store cannot find, falls back to the portfolios root, and so does a
  // node inside the watchlist tree.
  if (!node || inWatchlistTree(store, *node)) return store.portfolios();
  return *node;
}

}  // namespace pv
