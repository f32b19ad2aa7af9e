#include "chart/indicator_families.h"

#include "chart/window_extremes.h"

#include <array>
#include <cmath>

namespace pv::indicators {
namespace {

// (value - lowest) × 100 / (highest - lowest), or 50 over a flat window.
double positionInRange(double value, double high, double low) {
  if (isMissing(value) || isMissing(high) || isMissing(low)) return NAN;
  return high > low ? (value - low) * 100 / (high - low) : 50;
}

// Where each value sits in the range of the n highs and lows up to it.
Column positionInWindow(ColumnView value, ColumnView high, ColumnView low, int n) {
  Column out(value.size());
  WindowExtremes<true> highs(high, n);
  WindowExtremes<false> lows(low, n);
  for (std::size_t i = 0; i < value.size(); ++i)
    out[i] = positionInRange(value[i], highs.nextValue(), lows.nextValue());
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
  const double sum = up + down;  // 100 - 100 / (up / down + 1) with one division
  return sum == 0 ? NAN : 100 * up / sum;
}

Column rsi(ColumnView close, int n) {
  Column out = missingColumn(close.size());
  if (n < 1) return out;
  ExpSmoother averageGain = ExpSmoother::rma(n);
  ExpSmoother averageLoss = ExpSmoother::rma(n);
  // Written as the processor's max of the move and zero, so a rise or a fall costs no branch.
  const auto gainOf = [](double change) { return change > 0 ? change : 0.0; };
  const auto lossOf = [](double change) { return -change > 0 ? -change : 0.0; };
  std::size_t i = 1;
  // Both averages see the same missing moves, so they are seeded at the same bar.
  for (; i < close.size() && !averageGain.seeded(); ++i) {
    const double change = close[i] - close[i - 1];
    const double gain = isMissing(change) ? change : gainOf(change);
    const double loss = isMissing(change) ? change : lossOf(change);
    out[i] = strengthIndex(averageGain.next(gain), averageLoss.next(loss));
  }
  for (; i < close.size(); ++i) {
    const double change = close[i] - close[i - 1];
    if (!isMissing(change)) {
      averageGain.smooth(gainOf(change));
      averageLoss.smooth(lossOf(change));
    }
    out[i] = strengthIndex(averageGain.value(), averageLoss.value());
  }
  return out;
}

IndicatorResult macd(ColumnView close, int fast, int slow, int signal) {
  Column line = missingColumn(close.size());
  Column signalLine = missingColumn(close.size());
  Column histogram = missingColumn(close.size());
  if (fast >= 1 && slow >= 1 && signal >= 1) {
    ExpSmoother fastAverage = ExpSmoother::ema(fast);
    ExpSmoother slowAverage = ExpSmoother::ema(slow);
    ExpSmoother signalAverage = ExpSmoother::ema(signal);
    for (std::size_t i = 0; i < close.size(); ++i) {
      line[i] = fastAverage.next(close[i]) - slowAverage.next(close[i]);
      signalLine[i] = signalAverage.next(line[i]);
      histogram[i] = line[i] - signalLine[i];
    }
  }
  return resultOf(std::move(line), std::move(signalLine), std::move(histogram));
}

IndicatorResult stochastic(const PriceColumns& bars, int k, int d, int smoothing) {
  Column raw = positionInWindow(bars.close, bars.high, bars.low, k);
  Column kLine = smoothing < 2 ? std::move(raw) : sma(raw, smoothing);
  Column dLine = sma(kLine, d);
  return resultOf(std::move(kLine), std::move(dLine));
}

Column williamsR(const PriceColumns& bars, int n) {
  Column out(bars.size());
  WindowExtremes<true> highs(bars.high, n);
  WindowExtremes<false> lows(bars.low, n);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double high = highs.nextValue();
    const double range = high - lows.nextValue();
    if (isMissing(range) || isMissing(bars.close[i]))
      out[i] = NAN;
    else
      out[i] = range == 0 ? -50 : (high - bars.close[i]) * -100 / range;
  }
  return out;
}

IndicatorResult stochasticRsi(ColumnView close, int length, int k, int d) {
  const Column strength = rsi(close, length);
  const Column raw = positionInWindow(strength, strength, strength, length);
  Column kLine = sma(raw, k);
  Column dLine = sma(kLine, d);
  return resultOf(std::move(kLine), std::move(dLine));
}

namespace {

// Sums of |value - mean| over the windows of n values ending at `last` and the bars after it, one
// lane per bar, each summed oldest first. The lanes' sums do not wait on each other, so the
// processor overlaps them; the order within a lane, and so every bit of its sum, is unchanged.
template <std::size_t kLanes>
std::array<double, kLanes> deviationSums(ColumnView values, ColumnView means, std::size_t last, std::size_t n) {
  std::array<double, kLanes> sums{};
  const std::size_t first = last + 1 - n;
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t lane = 0; lane < kLanes; ++lane)
      sums[lane] += std::fabs(values[first + j + lane] - means[last + lane]);
  return sums;
}

}  // namespace

Column cci(ColumnView typical, int n) {
  const Column average = sma(typical, n);
  Column out = missingColumn(typical.size());
  if (n < 1) return out;
  const auto period = static_cast<std::size_t>(n);
  std::size_t equal = 0;  // values in a row, up to this one, equal to it
  const auto finish = [&](std::size_t i, double deviationSum) {
    equal = isMissing(typical[i]) ? 0 : i > 0 && typical[i] == typical[i - 1] ? equal + 1 : 1;
    const double mean = average[i];
    if (isMissing(mean)) return;
    // A flat window is 0 outright: its running mean may be off by a rounding error, and the
    // ratio of two rounding errors is no value.
    if (equal >= period) {
      out[i] = 0;
      return;
    }
    const double deviation = deviationSum / n;
    out[i] = deviation == 0 ? 0 : (typical[i] - mean) / (0.015 * deviation);
  };
  std::size_t i = 0;
  for (; i + 1 < period && i < typical.size(); ++i) finish(i, 0);
  // Windows holding a missing value give a sum of no use, and their bars have no mean.
  constexpr std::size_t kLanes = 4;
  for (; i + kLanes <= typical.size(); i += kLanes) {
    const auto sums = deviationSums<kLanes>(typical, average, i, period);
    for (std::size_t lane = 0; lane < kLanes; ++lane) finish(i + lane, sums[lane]);
  }
  for (; i < typical.size(); ++i) finish(i, deviationSums<1>(typical, average, i, period)[0]);
  return out;
}

Column rateOfChange(ColumnView close, int n) {
  return againstEarlier(close, n, [](double now, double earlier) { return earlier == 0 ? NAN : (now - earlier) * 100 / earlier; });
}

Column momentum(ColumnView close, int n) {
  return againstEarlier(close, n, [](double now, double earlier) { return now - earlier; });
}

}  // namespace pv::indicators
