#pragma once
#include <cstddef>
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
// Weights n (newest) down to 1 (oldest) over n consecutive present values.
Column wma(ColumnView values, int n);
// Bar 0 has no previous close, so its range is high - low.
Column trueRange(ColumnView high, ColumnView low, ColumnView close);
Column typicalPrice(ColumnView high, ColumnView low, ColumnView close);

// Over the n values ending at each index (itself included); missing until n present values
// stand in a row. The index form gives the position of the extreme, the later one on ties.
constexpr std::ptrdiff_t kNoIndex = -1;
std::vector<std::ptrdiff_t> highestIndex(ColumnView values, int n);
std::vector<std::ptrdiff_t> lowestIndex(ColumnView values, int n);
Column highest(ColumnView values, int n);
Column lowest(ColumnView values, int n);

// The mean and the population variance of the n values ending at `end`, all present. The mean
// sums differences from the window's first value, so a window of equal values gives exactly that
// value and a variance of exactly zero.
double windowMean(ColumnView values, std::size_t end, int n);
double windowVariance(ColumnView values, std::size_t end, int n);

// A column of `size` missing values.
Column missingColumn(std::size_t size);
bool isMissing(double value);

}  // namespace pv
