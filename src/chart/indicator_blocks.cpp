#include "chart/indicator_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pv {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The sliding-window extreme with a monotonic queue: each index enters and leaves it once, so a
// long period costs no more than a short one. `better(a, b)` says a displaces b (ties included,
// so the later of equal values stays).
template <typename Better>
std::vector<std::ptrdiff_t> windowExtremeIndex(ColumnView values, int n, Better better) {
  const auto size = static_cast<std::ptrdiff_t>(values.size());
  std::vector<std::ptrdiff_t> out(values.size(), kNoIndex);
  if (n < 1) return out;
  std::vector<std::ptrdiff_t> queue(values.size());
  std::ptrdiff_t head = 0;
  std::ptrdiff_t tail = 0;
  std::ptrdiff_t lastMissing = -1;
  for (std::ptrdiff_t i = 0; i < size; ++i) {
    const double x = values[i];
    if (std::isnan(x)) {
      lastMissing = i;
    } else {
      while (tail > head && better(x, values[queue[tail - 1]])) --tail;
      queue[tail++] = i;
    }
    while (tail > head && queue[head] <= i - n) ++head;
    if (i - lastMissing >= n) out[i] = queue[head];
  }
  return out;
}

// The window extreme by blocks of n values (van Herk / Gil-Werman): a window is the tail of one
// block and the head of the next, so the extreme of each is known from one pass each way, with
// no branch on the data. Missing values take part as the weakest value, and a window holding
// one is left missing afterwards.
template <bool kMax>
Column windowExtreme(ColumnView values, int n) {
  const std::size_t size = values.size();
  Column out(size, kMissing);
  if (n < 1 || size == 0) return out;
  const auto period = static_cast<std::size_t>(n);
  constexpr double kWeakest = kMax ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  const auto pick = [](double a, double b) { return kMax ? (a > b ? a : b) : (a < b ? a : b); };
  const auto value = [&](std::size_t i) { return std::isnan(values[i]) ? kWeakest : values[i]; };
  Column tail(size);  // extreme from i to the end of its block
  std::size_t offset = (size - 1) % period;
  for (std::size_t i = size; i-- > 0;) {
    tail[i] = offset == period - 1 || i == size - 1 ? value(i) : pick(tail[i + 1], value(i));
    offset = offset == 0 ? period - 1 : offset - 1;
  }
  double head = kWeakest;  // extreme from the start of i's block to i
  std::size_t lastMissing = SIZE_MAX;
  offset = 0;
  for (std::size_t i = 0; i < size; ++i) {
    head = offset == 0 ? value(i) : pick(head, value(i));
    offset = offset == period - 1 ? 0 : offset + 1;
    if (std::isnan(values[i])) lastMissing = i;
    if (i + 1 < period || (lastMissing != SIZE_MAX && i - lastMissing < period)) continue;
    out[i] = pick(tail[i + 1 - period], head);
  }
  return out;
}

}  // namespace

std::vector<std::size_t> equalRuns(ColumnView values) {
  std::vector<std::size_t> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::isnan(values[i])) continue;
    out[i] = i > 0 && values[i] == values[i - 1] ? out[i - 1] + 1 : 1;
  }
  return out;
}

Column missingColumn(std::size_t size) { return Column(size, kMissing); }

bool isMissing(double value) { return std::isnan(value); }

Column sma(ColumnView values, int n) {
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
    if (run == period) out[i] = sum / n;
  }
  return out;
}

Column rollingSum(ColumnView values, int n) {
  Column out = sma(values, n);
  for (double& v : out) v *= n;
  return out;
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

double trueRangeAt(ColumnView high, ColumnView low, ColumnView close, std::size_t i) {
  if (std::isnan(high[i]) || std::isnan(low[i]) || (i > 0 && std::isnan(close[i - 1]))) return kMissing;
  const double range = high[i] - low[i];
  if (i == 0) return range;
  return std::max({range, std::fabs(high[i] - close[i - 1]), std::fabs(low[i] - close[i - 1])});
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

std::vector<std::ptrdiff_t> highestIndex(ColumnView values, int n) {
  return windowExtremeIndex(values, n, [](double a, double b) { return a >= b; });
}

std::vector<std::ptrdiff_t> lowestIndex(ColumnView values, int n) {
  return windowExtremeIndex(values, n, [](double a, double b) { return a <= b; });
}

Column highest(ColumnView values, int n) { return windowExtreme<true>(values, n); }

Column lowest(ColumnView values, int n) { return windowExtreme<false>(values, n); }

}  // namespace pv
