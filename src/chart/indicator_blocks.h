#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace pv {

// The arithmetic every indicator is built from. Each takes whole columns and returns a new one
// of the same length; a missing value is NaN, and a period below 1 gives an all-missing column.
using Column = std::vector<double>;
using ColumnView = std::span<const double>;

// Mean of the last n values of every unbroken run of present values; a missing value restarts it.
Column sma(ColumnView values, int n);
// sma × n.
Column rollingSum(ColumnView values, int n);
// Seeded with the mean of the first n present values; missing values after the seed repeat the
// previous output.
Column expSmooth(ColumnView values, int n, double alpha);
Column ema(ColumnView values, int n);  // alpha = 2 / (n + 1)
Column rma(ColumnView values, int n);  // Wilder's smoothing, alpha = 1 / n
// ExpSmooth one value at a time, for indicators that smooth several series in one pass.
class ExpSmoother {
 public:
  ExpSmoother(int n, double alpha) : m_n(n), m_alpha(alpha) {}
  // The output for the next value (missing allowed).
  double next(double x) {
    if (m_seen >= m_n) {
      if (!std::isnan(x)) smooth(x);
      return m_n < 1 ? kMissingValue : m_s;
    }
    if (std::isnan(x)) return kMissingValue;
    m_s += x;
    if (++m_seen < m_n) return kMissingValue;
    m_s /= m_n;
    return m_s;
  }
  // Once seeded (and n is at least 1) every output is the running value, moved on by each
  // present value: a caller that knows its values are present may skip `next`'s bookkeeping.
  bool seeded() const { return m_seen >= m_n; }
  void smooth(double x) { m_s = m_s * (1 - m_alpha) + x * m_alpha; }
  double value() const { return m_s; }

  static ExpSmoother ema(int n) { return {n, 2.0 / (static_cast<double>(n) + 1)}; }
  static ExpSmoother rma(int n) { return {n, n >= 1 ? 1.0 / n : 0}; }

 private:
  static constexpr double kMissingValue = std::numeric_limits<double>::quiet_NaN();
  int m_n;
  double m_alpha;
  int m_seen = 0;
  double m_s = 0;
};

// Weights n (newest) down to 1 (oldest) over n consecutive present values.
Column wma(ColumnView values, int n);
// Bar 0 has no previous close, so its range is high - low.
Column trueRange(ColumnView high, ColumnView low, ColumnView close);
inline double trueRangeAt(ColumnView high, ColumnView low, ColumnView close, std::size_t i) {
  if (std::isnan(high[i]) || std::isnan(low[i]) || (i > 0 && std::isnan(close[i - 1])))
    return std::numeric_limits<double>::quiet_NaN();
  const double range = high[i] - low[i];
  if (i == 0) return range;
  return std::max({range, std::fabs(high[i] - close[i - 1]), std::fabs(low[i] - close[i - 1])});
}
// rma of the true range, in one pass.
Column averageTrueRange(ColumnView high, ColumnView low, ColumnView close, int n);
Column typicalPrice(ColumnView high, ColumnView low, ColumnView close);

// Over the n values ending at each index (itself included); missing until n present values
// stand in a row. The index form gives the position of the extreme, the later one on ties.
// A period of 1 copies the values.
constexpr std::ptrdiff_t kNoIndex = -1;
std::vector<std::ptrdiff_t> highestIndex(ColumnView values, int n);
std::vector<std::ptrdiff_t> lowestIndex(ColumnView values, int n);
Column highest(ColumnView values, int n);
Column lowest(ColumnView values, int n);

// A column of `size` missing values.
Column missingColumn(std::size_t size);
inline bool isMissing(double value) { return std::isnan(value); }

}  // namespace pv
