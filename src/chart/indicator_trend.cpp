#include "chart/indicator_families.h"

#include "chart/branch_free.h"
#include "chart/window_extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv::indicators {
namespace {

bool barPresent(const PriceColumns& bars, std::size_t i) {
  return !isMissing(bars.high[i]) && !isMissing(bars.low[i]) && !isMissing(bars.close[i]);
}

// Keeps a rising stop at or below the lows of the two bars before it (a falling one at or above
// their highs), counting only bars of the current run.
double clampStop(const PriceColumns& bars, std::size_t i, std::size_t runStart, bool up, double stop) {
  for (std::size_t back = 1; back <= 2 && i >= runStart + back; ++back)
    stop = up ? std::min(stop, bars.low[i - back]) : std::max(stop, bars.high[i - back]);
  return stop;
}

}  // namespace

IndicatorResult parabolicSar(const PriceColumns& bars, double step, double maximum) {
  Column value = missingColumn(bars.size());
  Column direction = missingColumn(bars.size());
  std::size_t runStart = 0;  // a bar with a missing price starts the stop afresh after it
  bool active = false;
  bool up = false;
  double stop = 0;
  double extreme = 0;
  double factor = step;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!barPresent(bars, i)) {
      runStart = i + 1;
      active = false;
      continue;
    }
    if (i == runStart) continue;
    if (!active) {
      // The second bar of a run sets the trend; its stop is the first bar's low or high.
      up = bars.close[i] > bars.close[i - 1];
      stop = up ? bars.low[i - 1] : bars.high[i - 1];
      extreme = up ? bars.high[i] : bars.low[i];
      factor = step;
      active = true;
    } else {
      stop = clampStop(bars, i, runStart, up, stop + factor * (extreme - stop));
    }
    // The trend turns only when the bar reaches the stop as drawn, after the clamp.
    if (up ? bars.low[i] < stop : bars.high[i] > stop) {
      up = !up;
      stop = clampStop(bars, i, runStart, up, up ? std::min(extreme, bars.low[i]) : std::max(extreme, bars.high[i]));
      extreme = up ? bars.high[i] : bars.low[i];
      factor = step;
    } else if (up ? bars.high[i] > extreme : bars.low[i] < extreme) {
      extreme = up ? bars.high[i] : bars.low[i];
      factor = std::min(factor + step, maximum);
    }
    value[i] = stop;
    direction[i] = up ? 1 : -1;
  }
  return resultOf(std::move(value), std::move(direction));
}

IndicatorResult superTrend(const PriceColumns& bars, int atrPeriod, double factor) {
  ExpSmoother averageRange = ExpSmoother::rma(atrPeriod);
  Column value = missingColumn(bars.size());
  Column direction = missingColumn(bars.size());
  bool active = false;
  bool up = false;
  double upper = 0;
  double lower = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double atr = averageRange.next(trueRangeAt(bars.high, bars.low, bars.close, i));
    // The bands follow the previous close, so a bar without one starts afresh, as does one
    // without an ATR.
    if (i == 0 || isMissing(atr) || !barPresent(bars, i) || isMissing(bars.close[i - 1])) {
      active = false;
      continue;
    }
    const double middle = (bars.high[i] + bars.low[i]) / 2;
    const double basicUpper = middle + factor * atr;
    const double basicLower = middle - factor * atr;
    const double previousClose = bars.close[i - 1];
    if (!active) {
      upper = basicUpper;
      lower = basicLower;
      up = false;
      active = true;
    } else {
      lower = choose((basicLower > lower) | (previousClose < lower), basicLower, lower);
      upper = choose((basicUpper < upper) | (previousClose > upper), basicUpper, upper);
      up = up ? !(lower > bars.close[i]) : bars.close[i] > upper;
    }
    value[i] = up ? lower : upper;
    direction[i] = up ? 1 : -1;
  }
  return resultOf(std::move(value), std::move(direction));
}

IndicatorResult adx(const PriceColumns& bars, int diPeriod, int smoothing) {
  Column average = missingColumn(bars.size());
  Column plusDi = missingColumn(bars.size());
  Column minusDi = missingColumn(bars.size());
  if (diPeriod < 1 || smoothing < 1) return resultOf(std::move(average), std::move(plusDi), std::move(minusDi));
  ExpSmoother smoothRange = ExpSmoother::rma(diPeriod);
  ExpSmoother smoothPlus = ExpSmoother::rma(diPeriod);
  ExpSmoother smoothMinus = ExpSmoother::rma(diPeriod);
  ExpSmoother smoothDx = ExpSmoother::rma(smoothing);
  double plus = NAN;
  double minus = NAN;
  for (std::size_t i = 1; i < bars.size(); ++i) {
    const double upMove = bars.high[i] - bars.high[i - 1];
    const double downMove = bars.low[i - 1] - bars.low[i];
    const bool moved = !isMissing(upMove) && !isMissing(downMove);
    const double range = smoothRange.next(trueRangeAt(bars.high, bars.low, bars.close, i));
    const double plusMove = smoothPlus.next(!moved ? NAN : choose((upMove > downMove) & (upMove > 0), upMove, 0.0));
    const double minusMove =
        smoothMinus.next(!moved ? NAN : choose((downMove > upMove) & (downMove > 0), downMove, 0.0));
    double dx = NAN;
    if (!isMissing(range) && !isMissing(plusMove) && !isMissing(minusMove)) {
      // Without any range the directional indices hold their last values.
      if (range > 0) {
        plus = 100 * plusMove / range;
        minus = 100 * minusMove / range;
      }
      plusDi[i] = plus;
      minusDi[i] = minus;
      const double sum = plus + minus;
      dx = std::fabs(plus - minus) / (sum == 0 ? 1 : sum);
    }
    average[i] = smoothDx.next(dx) * 100;
  }
  return resultOf(std::move(average), std::move(plusDi), std::move(minusDi));
}

IndicatorResult aroon(const PriceColumns& bars, int n) {
  Column up = missingColumn(bars.size());
  Column down = missingColumn(bars.size());
  if (n < 1 || n >= static_cast<std::ptrdiff_t>(bars.size())) return resultOf(std::move(up), std::move(down));
  // A score depends only on how many bars ago the extreme stood, so each is divided out once.
  Column scoreAfter(static_cast<std::size_t>(n) + 1);
  for (std::ptrdiff_t ago = 0; ago <= n; ++ago) scoreAfter[ago] = static_cast<double>(n - ago) * 100 / n;
  WindowExtremes<true, true> highs(bars.high, n + 1);
  WindowExtremes<false, true> lows(bars.low, n + 1);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (highs.next()) up[i] = scoreAfter[at - highs.position()];
    if (lows.next()) down[i] = scoreAfter[at - lows.position()];
  }
  return resultOf(std::move(up), std::move(down));
}

}  // namespace pv::indicators
