#pragma once
#include "model/day_number.h"

#include <map>
#include <string>
#include <vector>

namespace pv {

struct QuoteSeries;

// One day of a symbol's price history. close is the price actually traded that day (the
// provider's split-adjusted close multiplied back by the later splits); adjClose is the
// provider's adjusted close, or the close when that is not positive.
struct PricePoint {
  DayNumber day = 0;
  double close = 0;
  double adjClose = 0;
};

// Symbol -> its points, ascending by day, at most one per day.
using PriceHistories = std::map<std::string, std::vector<PricePoint>>;

// The daily points of a series: one per exchange-local day, the last bar of a day winning. A
// split counts for the bars of the exchange days before its own day, however late in its day
// the provider stamps it.
std::vector<PricePoint> pricePointsFromSeries(const QuoteSeries& series);
// The program's symbol of a series symbol: the chart service writes "." as "-".
std::string symbolFromChartSymbol(std::string symbol);
// The error text of a delivered result: its own, or "no data" when it brought no bars.
std::string historyError(const std::string& error, bool hasBars);

// The close of the last point on or before the day; 0 when there is none.
double closeOnOrBefore(const std::vector<PricePoint>& points, DayNumber day);

}  // namespace pv
