/*
 * Derives the two right-edge percentages and the fired-alert flag of a tree node from its
 * NodeSummary and from the store's alerts.
 */
#include "accounting/node_badges.h"

#include "accounting/list_row.h"
#include "model/datastore.h"

#include <algorithm>

namespace pv {

NodePercents nodePercents(const NodeSummary& summary) {
  NodePercents percents;
  if (summary.isWatch) {
    if (summary.quoted > 0) percents.day = summary.avgDayPct;
    if (summary.watchCount > 0) percents.gain = summary.avgWatchPct;
  } else {
    // For example, a day gain of 50 on a previous value of 1000 gives 5.0. The gain percent
    // divides by the signed basis, not by absBasis as the summary's gainPct does.
    if (summary.quoted > 0) percents.day = summary.prevValue > 1e-9 ? summary.dayGain / summary.prevValue * 100.0 : 0.0;
    if (summary.basis > 1e-9) percents.gain = summary.unrealized / summary.basis * 100.0;
  }
  return percents;
}

bool hasFiredAlert(const DataStore& store, const Node& node) {
  return std::any_of(store.alerts().begin(), store.alerts().end(), [&node](const Alert& alert) {
    // Disabled alerts and alerts still armed never count.
    if (!alert.enabled || alert.armed) return false;
    // Only the node's own transactions and watch items are searched, not those of its children.
    return std::any_of(node.transactions.begin(), node.transactions.end(),
                       [&alert](const Transaction& t) { return t.symbol == alert.symbol; }) ||
           std::any_of(node.items.begin(), node.items.end(),
                       [&alert](const WatchItem& item) { return item.symbol == alert.symbol; });
  });
}

}  // namespace pv
