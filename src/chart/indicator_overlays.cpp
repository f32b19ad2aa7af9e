#include "chart/indicator_families.h"

#include <algorithm>
#include <cmath>

namespace pv::indicators {
namespace {

Column midpoint(const Column& a, const Column& b) {
  Column out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = (a[i] + b[i]) / 2;
  return out;
}

Column channelMiddle(const PriceColumns& bars, int n) { return midpoint(highest(bars.high, n), lowest(bars.low, n)); }

}  // namespace

IndicatorResult bollinger(ColumnView close, int n, double k) {
  Column middle = sma(close, n);
  Column upper = missingColumn(close.size());
  Column lower = missingColumn(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) {
    const double mean = middle[i];
    if (isMissing(mean)) continue;
    const double width = k * std::sqrt(windowVariance(close, i, n));
    upper[i] = mean + width;
    lower[i] = mean - width;
  }
  return {{std::move(middle), std::move(upper), std::move(lower)}};
}

IndicatorResult keltner(const PriceColumns& bars, int emaPeriod, double multiple, int atrPeriod) {
  Column middle = ema(bars.close, emaPeriod);
  const Column atr = rma(trueRange(bars.high, bars.low, bars.close), atrPeriod);
  Column upper(middle.size());
  Column lower(middle.size());
  for (std::size_t i = 0; i < middle.size(); ++i) {
    upper[i] = middle[i] + multiple * atr[i];
    lower[i] = middle[i] - multiple * atr[i];
  }
  return {{std::move(middle), std::move(upper), std::move(lower)}};
}

IndicatorResult donchian(const PriceColumns& bars, int n) {
  Column upper = highest(bars.high, n);
  Column lower = lowest(bars.low, n);
  Column middle = midpoint(upper, lower);
  return {{std::move(middle), std::move(upper), std::move(lower)}};
}

IndicatorResult ichimoku(const PriceColumns& bars, int tenkan, int kijun, int spanB) {
  Column tenkanLine = channelMiddle(bars, tenkan);
  Column kijunLine = channelMiddle(bars, kijun);
  Column spanA = midpoint(tenkanLine, kijunLine);
  IndicatorResult result{{std::move(tenkanLine), std::move(kijunLine), std::move(spanA), channelMiddle(bars, spanB)}};
  result.shift = kijun > 1 ? kijun - 1 : 0;
  return result;
}

Column hull(ColumnView close, int n) {
  const int period = std::max(1, n);
  const int half = std::max(1, period / 2);
  const int smoothing = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(period)))));
  const Column halfAverage = wma(close, half);
  const Column fullAverage = wma(close, period);
  Column raw(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) raw[i] = 2 * halfAverage[i] - fullAverage[i];
  return wma(raw, smoothing);
}

}  // namespace pv::indicators
