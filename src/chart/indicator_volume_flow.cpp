#include "chart/indicator_families.h"

#include <cmath>

namespace pv::indicators {
namespace {

// Where the close sits in the bar's range, from -1 at the low to +1 at the high; 0 for a bar
// without range.
double closeLocation(const PriceColumns& bars, std::size_t i) {
  const double high = bars.high[i];
  const double low = bars.low[i];
  const double close = bars.close[i];
  const double range = high - low;
  if (isMissing(range) || isMissing(close)) return NAN;
  return range > 0 ? ((close - low) - (high - close)) / range : 0;
}

}  // namespace

Column vwap(const PriceColumns& bars) {
  Column out = missingColumn(bars.size());
  double priceVolume = 0;
  double volume = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (i == 0 || bars.exchangeDay[i] != bars.exchangeDay[i - 1]) priceVolume = volume = 0;
    // A bar without a price adds nothing; the day's average carries on past it.
    if (isMissing(bars.typical[i])) continue;
    priceVolume += bars.typical[i] * bars.volume[i];
    volume += bars.volume[i];
    if (volume > 0) out[i] = priceVolume / volume;
  }
  return out;
}

Column onBalanceVolume(const PriceColumns& bars) {
  Column out = missingColumn(bars.size());
  double total = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double close = bars.close[i];
    if (isMissing(close)) continue;
    if (i > 0) total += bars.volume[i] * ((close > bars.close[i - 1]) - (close < bars.close[i - 1]));
    out[i] = total;
  }
  return out;
}

Column moneyFlowIndex(const PriceColumns& bars, int n) {
  Column positive = missingColumn(bars.size());
  Column negative = missingColumn(bars.size());
  for (std::size_t i = 1; i < bars.size(); ++i) {
    const double change = bars.typical[i] - bars.typical[i - 1];
    if (isMissing(change)) continue;
    const double flow = bars.typical[i] * bars.volume[i];
    positive[i] = change > 0 ? flow : 0;
    negative[i] = change < 0 ? flow : 0;
  }
  Column out = rollingSum(positive, n);
  const Column down = rollingSum(negative, n);
  for (std::size_t i = 0; i < bars.size(); ++i) out[i] = strengthIndex(out[i], down[i]);
  return out;
}

Column chaikinMoneyFlow(const PriceColumns& bars, int n) {
  Column flow(bars.size());
  // The volume sum runs over the same bars as the flow's, so a bar without a price breaks both.
  Column volume(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double location = closeLocation(bars, i);
    flow[i] = bars.volume[i] * location;
    volume[i] = isMissing(location) ? NAN : bars.volume[i];
  }
  Column out = rollingSum(flow, n);
  const Column volumeSum = rollingSum(volume, n);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (isMissing(out[i]) || isMissing(volumeSum[i]))
      out[i] = NAN;
    else
      out[i] = volumeSum[i] > 0 ? out[i] / volumeSum[i] : 0;
  }
  return out;
}

Column accumulationDistribution(const PriceColumns& bars) {
  Column out = missingColumn(bars.size());
  double total = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double location = closeLocation(bars, i);
    if (isMissing(location)) continue;
    total += bars.volume[i] * location;
    out[i] = total;
  }
  return out;
}

}  // namespace pv::indicators
