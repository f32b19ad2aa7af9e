#include "reports/price_history.h"

#include "model/quote_series.h"
#include "model/series_offsets.h"

#include <algorithm>

namespace pv {
namespace {

struct SplitFactor {
  std::int64_t day = 0;  // exchange-local day of the split
  double factor = 1;
};

}  // namespace

std::vector<PricePoint> pricePointsFromSeries(const QuoteSeries& series) {
  std::vector<SplitFactor> splits;
  for (const SplitEvent& split : series.splits)
    if (split.numerator > 0 && split.denominator > 0)
      splits.push_back({exchangeDay(series, split.date), split.numerator / split.denominator});

  std::vector<PricePoint> points;
  points.reserve(series.bars.size());
  for (const Bar& bar : series.bars) {
    if (!(bar.close > 0)) continue;
    const std::int64_t day = exchangeDay(series, bar.time);
    double close = bar.close;
    // A provider may stamp a split after its day's bar: comparing days keeps that bar's own
    // post-split close instead of multiplying it by the split once more.
    for (const SplitFactor& split : splits)
      if (split.day > day) close *= split.factor;
    const PricePoint point{static_cast<DayNumber>(day), close, bar.adjClose > 0 ? bar.adjClose : bar.close};
    if (!points.empty() && points.back().day == point.day)
      points.back() = point;
    else
      points.push_back(point);
  }
  return points;
}

std::string symbolFromChartSymbol(std::string symbol) {
  std::replace(symbol.begin(), symbol.end(), '-', '.');
  return symbol;
}

std::string historyError(const std::string& error, bool hasBars) {
  if (!error.empty()) return error;
  return hasBars ? std::string() : "no data";
}

double closeOnOrBefore(const std::vector<PricePoint>& points, DayNumber day) {
  const auto after =
      std::upper_bound(points.begin(), points.end(), day, [](DayNumber d, const PricePoint& p) { return d < p.day; });
  return after == points.begin() ? 0 : std::prev(after)->close;
}

}  // namespace pv
