/*
 * Builds the price-overlay indicators. Bollinger bands come from running sums of closes, Keltner
 * channels from an EMA and ATR, Donchian and Ichimoku lines from windowed highs and lows, and the
 * Hull average from three weighted averages. The window extremes advance one bar per nextValue
 * call, so each loop calls them once per bar, in order.
 */
#include "chart/indicator_families.h"

#include "chart/window_extremes.h"

#include <algorithm>
#include <cmath>

namespace pv::indicators {
namespace {

// Element-wise average; b must be at least as long as a.
Column midpoint(const Column& a, const Column& b) {
  Column out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = (a[i] + b[i]) / 2;
  return out;
}

Column channelMiddle(const PriceColumns& bars, int n) {
  Column out(bars.size());
  WindowExtremes<true> highs(bars.high, n);
  WindowExtremes<false> lows(bars.low, n);
  for (double& middle : out) middle = (highs.nextValue() + lows.nextValue()) / 2;
  return out;
}

}  // namespace

IndicatorResult bollinger(ColumnView close, int n, double k) {
  Column middle = missingColumn(close.size());
  Column upper = missingColumn(close.size());
  Column lower = missingColumn(close.size());
  if (n < 1) return resultOf(std::move(middle), std::move(upper), std::move(lower));
  const auto period = static_cast<std::size_t>(n);
  // Running sums of the closes' differences from an anchor inside the window keep the
  // variance's subtraction small; the anchor moves and the sums are taken afresh once per
  // period, so rounding errors never pile up.
  double anchor = 0;
  double sum = 0;
  double squares = 0;
  std::size_t run = 0;
  std::size_t sinceAnchor = 0;
  std::size_t equal = 0;
  // A missing close restarts the run, so a band appears only after period consecutive present
  // closes.
  for (std::size_t i = 0; i < close.size(); ++i) {
    const double x = close[i];
    if (isMissing(x)) {
      run = 0;
      continue;
    }
    // equal counts the consecutive identical closes ending here; once it reaches period, the whole
    // window is flat.
    equal = run > 0 && x == close[i - 1] ? equal + 1 : 1;
    if (run == 0) {
      anchor = x;
      sum = squares = 0;
      sinceAnchor = 0;
    }
    const double d = x - anchor;
    sum += d;
    squares += d * d;
    // Once the run is full, the close leaving the window is removed from both sums, so each sum
    // always holds exactly period values.
    if (run == period) {
      const double old = close[i - period] - anchor;
      sum -= old;
      squares -= old * old;
    } else {
      ++run;
    }
    if (run < period) continue;
    // With period 3, after three outputs the anchor jumps to the oldest close in the window and
    // both sums are recomputed from that anchor.
    if (++sinceAnchor >= period) {
      anchor = close[i + 1 - period];
      sum = squares = 0;
      for (std::size_t j = i + 1 - period; j <= i; ++j) {
        sum += close[j] - anchor;
        squares += (close[j] - anchor) * (close[j] - anchor);
      }
      sinceAnchor = 0;
    }
    const double mean = sum / n;
    // Equal closes have no spread at all, whatever rounding the sums carry.
    const double variance = equal >= period ? 0 : std::max(0.0, squares / n - mean * mean);
    const double width = k * std::sqrt(variance);
    // Adding the anchor back to the mean of the differences gives the mean close.
    middle[i] = anchor + mean;
    upper[i] = middle[i] + width;
    lower[i] = middle[i] - width;
  }
  return resultOf(std::move(middle), std::move(upper), std::move(lower));
}

IndicatorResult keltner(const PriceColumns& bars, int emaPeriod, double multiple, int atrPeriod) {
  Column middle = ema(bars.close, emaPeriod);
  const Column atr = averageTrueRange(bars.high, bars.low, bars.close, atrPeriod);
  Column upper(middle.size());
  Column lower(middle.size());
  for (std::size_t i = 0; i < middle.size(); ++i) {
    upper[i] = middle[i] + multiple * atr[i];
    lower[i] = middle[i] - multiple * atr[i];
  }
  return resultOf(std::move(middle), std::move(upper), std::move(lower));
}

IndicatorResult donchian(const PriceColumns& bars, int n) {
  Column upper(bars.size());
  Column lower(bars.size());
  Column middle(bars.size());
  WindowExtremes<true> highs(bars.high, n);
  WindowExtremes<false> lows(bars.low, n);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    upper[i] = highs.nextValue();
    lower[i] = lows.nextValue();
    middle[i] = (upper[i] + lower[i]) / 2;
  }
  return resultOf(std::move(middle), std::move(upper), std::move(lower));
}

IndicatorResult ichimoku(const PriceColumns& bars, int tenkan, int kijun, int spanB) {
  Column tenkanLine = channelMiddle(bars, tenkan);
  Column kijunLine = channelMiddle(bars, kijun);
  Column spanA = midpoint(tenkanLine, kijunLine);
  IndicatorResult result =
      resultOf(std::move(tenkanLine), std::move(kijunLine), std::move(spanA), channelMiddle(bars, spanB));
  // The spans are plotted kijun - 1 bars ahead, e.g. 25 for a kijun of 26; shift carries that
  // offset to the JSON output.
  result.shift = kijun > 1 ? kijun - 1 : 0;
  return result;
}

Column hull(ColumnView close, int n) {
  // Periods below 1 become 1, and the half and smoothing periods never fall below 1: n = 20 gives
  // a half of 10 and a smoothing of round(sqrt(20)) = 4.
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
