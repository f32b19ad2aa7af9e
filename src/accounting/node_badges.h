#pragma once
#include <optional>

namespace pv {

class DataStore;
class QuoteTable;
struct Node;
struct NodeSummary;

// The two figures a tree row shows at its right edge; absent ones stay blank.
struct NodePercents {
  std::optional<double> day;
  std::optional<double> gain;
};

// A watchlist's average day and watch changes; a portfolio's or group's day change against the
// previous value and unrealized gain against the basis, each only when there is something to
// measure it on.
NodePercents nodePercents(const NodeSummary& summary);

// True when an enabled alert that has fired (and not re-armed) names a symbol the node trades or
// watches directly.
bool hasFiredAlert(const DataStore& store, const Node& node);

}  // namespace pv
