#pragma once
#include "reports/price_history.h"

#include <string>
#include <vector>

namespace pv {

struct Node;

// One day of the history.
struct PerfPoint {
  DayNumber day = 0;
  double value = 0;
  double netInvested = 0;
  double income = 0;  // cumulative; only from portfolios valued without cash
  double twr = 1;     // the chained growth factor since the first day
  bool hasHoldings = false;
  // The chain left this day out: money was there on one side of the day only (no value at its
  // start, or none at its end), so it has no return.
  bool skipped = false;
};

struct PerfResult {
  std::vector<PerfPoint> points;
  std::vector<std::string> withoutHistory;  // held symbols with no price history, sorted
};

// The symbols the node's portfolios trade (buys, sells, reinvestments, transfers, shorts).
std::vector<std::string> performanceSymbols(const Node& node);
// The earliest non-zero transaction date of the node's portfolios; 0 when there is none.
DayNumber firstTransactionDay(const Node& node);
// The days to value: every history day within [first, last], else the transaction days from
// first on; `last` itself is added when the days end before it.
std::vector<DayNumber> historyDays(const Node& node, const PriceHistories& histories, DayNumber first, DayNumber last);
// Replays the node's transactions over historyDays(first, last) and values each day.
PerfResult computePerformance(const Node& node, const PriceHistories& histories, DayNumber first, DayNumber last);

}  // namespace pv
