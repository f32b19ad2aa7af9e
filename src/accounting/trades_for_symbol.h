#pragma once
#include "model/day_number.h"

#include <string>
#include <vector>

namespace pv {

class DataStore;
struct Node;

// One trade for the chart's trade markers.
struct TradeMark {
  DayNumber day = 0;
  bool buy = false;  // buy or buy to cover
  std::string label;
};

// The buys, sells, short sales and covers of a symbol in the portfolios under the shown node
// (all portfolios when none is shown or it is a watchlist node), sorted by day.
std::vector<TradeMark> tradesForSymbol(const DataStore& store, const Node* shown, const std::string& symbol);

}  // namespace pv
