#include "chart/indicator_families.h"

#include <cmath>

namespace pv::indicators {
namespace {

// (value - lowest) × 100 / (highest - lowest), or 50 over a flat window.
Column positionInRange(ColumnView value, const Column& high, const Column& low) {
  Column out = missingColumn(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (isMissing(value[i]) || isMissing(high[i]) || isMissing(low[i])) continue;
    out[i] = high[i] > low[i] ? (value[i] - low[i]) * 100 / (high[i] - low[i]) : 50;
  }
  return out;
}

// value[i] against value[i - n], for both present.
template <typename Compare>
Column againstEarlier(ColumnView close, int n, Compare compare) {
  Column out = missingColumn(close.size());
  if (n < 1) return out;
  for (std::size_t i = static_cast<std::size_t>(n); i < close.size(); ++i) {
    const double earlier = close[i - static_cast<std::size_t>(n)];
    if (!isMissing(close[i]) && !isMissing(earlier)) out[i] = compare(close[i], earlier);
  }
  return out;
}

}  // namespace

double strengthIndex(double up, double down) {
  if (isMissing(up) || isMissing(down)) return NAN;
  if (down == 0) return up != 0 ? 100 : 50;
  const double denominator = up / down + 1;
  return denominator == 0 ? NAN : 100 - 100 / denominator;
}

Column rsi(ColumnView close, int n) {
  Column gain = missingColumn(close.size());
  Column loss = missingColumn(close.size());
  for (std::size_t i = 1; i < close.size(); ++i) {
    const double change = close[i] - close[i - 1];
    if (isMissing(change)) continue;
    gain[i] = change > 0 ? change : 0;
    loss[i] = change < 0 ? -change : 0;
  }
  const Column averageGain = rma(gain, n);
  const Column averageLoss = rma(loss, n);
  Column out(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) out[i] = strengthIndex(averageGain[i], averageLoss[i]);
  return out;
}

IndicatorResult macd(ColumnView close, int fast, int slow, int signal) {
  const Column fastAverage = ema(close, fast);
  const Column slowAverage = ema(close, slow);
  Column line(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) line[i] = fastAverage[i] - slowAverage[i];
  Column signalLine = ema(line, signal);
  Column histogram(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) histogram[i] = line[i] - signalLine[i];
  return {{std::move(line), std::move(signalLine), std::move(histogram)}};
}

IndicatorResult stochastic(const PriceColumns& bars, int k, int d, int smoothing) {
  Column raw = positionInRange(bars.close, highest(bars.high, k), lowest(bars.low, k));
  Column kLine = smoothing < 2 ? std::move(raw) : sma(raw, smoothing);
  Column dLine = sma(kLine, d);
  return {{std::move(kLine), std::move(dLine)}};
}

Column williamsR(const PriceColumns& bars, int n) {
  const Column high = highest(bars.high, n);
  const Column low = lowest(bars.low, n);
  Column out = missingColumn(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double range = high[i] - low[i];
    if (isMissing(range) || isMissing(bars.close[i])) continue;
    out[i] = range == 0 ? -50 : (high[i] - bars.close[i]) * -100 / range;
  }
  return out;
}

IndicatorResult stochasticRsi(ColumnView close, int length, int k, int d) {
  const Column strength = rsi(close, length);
  const Column raw = positionInRange(strength, highest(strength, length), lowest(strength, length));
  Column kLine = sma(raw, k);
  Column dLine = sma(kLine, d);
  return {{std::move(kLine), std::move(dLine)}};
}

Column cci(ColumnView typical, int n) {
  const Column average = sma(typical, n);
  Column out = missingColumn(typical.size());
  for (std::size_t i = 0; i < typical.size(); ++i) {
    if (isMissing(average[i])) continue;
    // The window's own mean rather than the running one: flat prices must give 0, not a ratio of
    // rounding errors.
    const double mean = windowMean(typical, i, n);
    double deviation = 0;
    for (std::size_t j = i + 1 - static_cast<std::size_t>(n); j <= i; ++j) deviation += std::fabs(typical[j] - mean);
    deviation /= n;
    out[i] = deviation == 0 ? 0 : (typical[i] - mean) / (0.015 * deviation);
  }
  return out;
}

Column rateOfChange(ColumnView close, int n) {
  return againstEarlier(close, n, [](double now, double earlier) { return earlier == 0 ? NAN : (now - earlier) * 100 / earlier; });
}

Column momentum(ColumnView close, int n) {
  return againstEarlier(close, n, [](double now, double earlier) { return now - earlier; });
}

}  // namespace pv::indicators
