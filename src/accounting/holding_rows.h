#pragma once
#include "accounting/list_row.h"

#include <vector>

namespace pv {

class DataStore;
class PositionCache;
class QuoteTable;
struct Node;

// The rows of the list for a node: holdings (with lot, Cash and Total rows) for the portfolio
// tree, one row per symbol for the watchlist tree; grouped by category when asked. Positions
// come from `positions` when given, else from a replay of the node.
std::vector<ListRow> buildRows(const DataStore& store, const Node& node, const QuoteTable& quotes,
                               const RowOptions& options, PositionCache* positions = nullptr);
NodeSummary nodeSummary(const DataStore& store, const Node& node, const QuoteTable& quotes,
                        PositionCache* positions = nullptr);

}  // namespace pv
