#pragma once
#include "accounting/position.h"
#include "model/records.h"

namespace pv {

// Replays the portfolio's transactions dated on or before `asOf` (all when 0). Never fails and
// never changes the node: impossible sales are capped and reported in `warnings`.
PortfolioResult computePortfolio(const Node& portfolio, DayNumber asOf = 0);
// A portfolio as of today's data; a root or group merges its non-watchlist children in order;
// a watchlist yields an empty result.
PortfolioResult computeNode(const Node& node);
// Adds a child's result into its group's as computeNode does; the first child is taken whole.
void addChildResult(PortfolioResult& group, bool first, PortfolioResult child);
// Adds `source` into `target`; the merged lots of a symbol end up ordered by date.
void mergeResult(PortfolioResult& target, const PortfolioResult& source);
// True when the piece was held for more than one year; short pieces are never long-term.
bool isLongTerm(const RealizedLot& piece);

}  // namespace pv
