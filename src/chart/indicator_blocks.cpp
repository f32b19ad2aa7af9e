#include "chart/indicator_blocks.h"

#include "chart/window_extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Every extreme of the windows ending at each index, as a column.
template <bool kMax>
Column windowExtreme(ColumnView values, int n) {
  Column out = missingColumn(values.size());
  WindowExtremes<kMax> extremes(values, n);
  for (double& extreme : out)
    if (extremes.next()) extreme = extremes.value();
  return out;
}

template <bool kMax>
std::vector<std::ptrdiff_t> windowExtremeIndex(ColumnView values, int n) {
  std::vector<std::ptrdiff_t> out(values.size(), kNoIndex);
  WindowExtremes<kMax, true> extremes(values, n);
  for (std::ptrdiff_t& at : out)
    if (extremes.next()) at = extremes.position();
  return out;
}

// The running sum of every unbroken run of present values; `finish` turns the sum of a full
// window into the output.
template <typename Finish>
Column movingSum(ColumnView values, int n, Finish finish) {
  Column out = missingColumn(values.size());
  if (n < 1) return out;
  const auto period = static_cast<std::size_t>(n);
  double sum = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    if (std::isnan(x)) {
      sum = 0;
      run = 0;
      continue;
    }
    sum += x;
    if (run == period)
      sum -= values[i - period];
    else
      ++run;
    if (run == period) out[i] = finish(sum);
  }
  return out;
}

}  // namespace

Column missingColumn(std::size_t size) { return Column(size, kMissing); }

Column sma(ColumnView values, int n) {
  return movingSum(values, n, [n](double sum) { return sum / n; });
}

// The mean times n as defined, which can differ from the plain sum in the last bit.
Column rollingSum(ColumnView values, int n) {
  return movingSum(values, n, [n](double sum) { return sum / n * n; });
}

Column expSmooth(ColumnView values, int n, double alpha) {
  Column out = missingColumn(values.size());
  if (n < 1) return out;
  ExpSmoother smoother(n, alpha);
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = smoother.next(values[i]);
  return out;
}

Column ema(ColumnView values, int n) { return expSmooth(values, n, 2.0 / (static_cast<double>(n) + 1)); }

Column rma(ColumnView values, int n) { return expSmooth(values, n, n >= 1 ? 1.0 / n : 0); }

Column wma(ColumnView values, int n) {
  Column out = missingColumn(values.size());
  if (n < 1) return out;
  const auto period = static_cast<std::size_t>(n);
  const double weights = static_cast<double>(n) * (static_cast<double>(n) + 1) / 2;
  // `weighted` holds the window's sum with weights 1 (oldest) to run; moving on by one bar lowers
  // every weight by one, which is subtracting the plain sum.
  double plain = 0;
  double weighted = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    if (std::isnan(x)) {
      plain = weighted = 0;
      run = 0;
      continue;
    }
    if (run == period) {
      weighted += n * x - plain;
      plain += x - values[i - period];
    } else {
      ++run;
      weighted += static_cast<double>(run) * x;
      plain += x;
    }
    if (run == period) out[i] = weighted / weights;
  }
  return out;
}

Column trueRange(ColumnView high, ColumnView low, ColumnView close) {
  Column out(high.size());
  for (std::size_t i = 0; i < high.size(); ++i) out[i] = trueRangeAt(high, low, close, i);
  return out;
}

Column averageTrueRange(ColumnView high, ColumnView low, ColumnView close, int n) {
  Column out = missingColumn(high.size());
  if (n < 1) return out;
  ExpSmoother smoother = ExpSmoother::rma(n);
  for (std::size_t i = 0; i < high.size(); ++i) out[i] = smoother.next(trueRangeAt(high, low, close, i));
  return out;
}

Column typicalPrice(ColumnView high, ColumnView low, ColumnView close) {
  Column out(high.size());
  for (std::size_t i = 0; i < high.size(); ++i) out[i] = (high[i] + low[i] + close[i]) / 3;
  return out;
}

std::vector<std::ptrdiff_t> highestIndex(ColumnView values, int n) { return windowExtremeIndex<true>(values, n); }

std::vector<std::ptrdiff_t> lowestIndex(ColumnView values, int n) { return windowExtremeIndex<false>(values, n); }

Column highest(ColumnView values, int n) { return windowExtreme<true>(values, n); }

Column lowest(ColumnView values, int n) { return windowExtreme<false>(values, n); }

}  // namespace pv
