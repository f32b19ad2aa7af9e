#pragma once
#include "reports/report.h"

#include <cstdint>

namespace pv {

class DataStore;
class QuoteTable;
struct Node;

// Every transaction of the node's portfolios dated within [from, to], with a total row.
Report buildTransactionsReport(const DataStore& store, const Node& node, DayNumber from, DayNumber to);
// Closed lots by sale date, open lots at the last price and the income of the range. `today`
// closes the open lots for their long / short term.
Report buildGainLossReport(const DataStore& store, const Node& node, const QuoteTable& quotes, DayNumber from,
                           DayNumber to, DayNumber today = todayDate());
// Holdings at the last price grouped by symbol, category or portfolio, tracked cash included.
Report buildAllocationReport(const DataStore& store, const Node& node, const QuoteTable& quotes,
                             AllocationGrouping grouping);
// The report of the kind; the range serves Transactions and Gain / Loss, the grouping Allocation.
Report buildReport(const DataStore& store, const Node& node, const QuoteTable& quotes, ReportKind kind, DayNumber from,
                   DayNumber to, AllocationGrouping grouping);

// What a report or the performance window covers: the node asked for, or the portfolios root
// when there is none, it is gone, or it lies in the watchlists.
const Node& reportNode(const DataStore& store, std::int64_t id);

}  // namespace pv
