#pragma once
#include "model/records.h"

#include <string>

namespace pv {

class DataStore;

// True when the node sits in the watchlist tree (found by walking up to its root).
bool inWatchlistTree(const DataStore& store, const Node& node);
// A portfolio's own method; a root or group shows average only when it holds at least one
// portfolio and all of them use average.
CostMethod effectiveCostMethod(const DataStore& store, const Node& node);
// True when any portfolio in the node's subtree tracks cash.
bool effectiveTrackCash(const DataStore& store, const Node& node);
// The cash balance of the portfolios in the node's subtree that track cash. The others still
// book what their trades cost, but that money never came from a cash account the user keeps.
double trackedCash(const DataStore& store, const Node& node);
// The node's own category of the symbol; a root or group without one borrows the first
// non-empty category among its portfolios and watchlists (depth first).
std::string categoryOf(const DataStore& store, const Node& node, const std::string& symbol);

}  // namespace pv
