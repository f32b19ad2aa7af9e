#pragma once
#include "chart/branch_free.h"
#include "chart/indicator_blocks.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace pv {

// The highest (kMax) or lowest value of the n values ending at each index, visited in index order
// so that an indicator can use each extreme as it comes instead of keeping a column of them.
// Windows are cut into aligned blocks of n (van Herk / Gil-Werman): a window is the tail of one
// block and the head of the next, the tails of a block are taken in one backward pass when the
// walk enters the block after it, and the head grows by one value per step. Every window costs
// three comparisons, none a branch on the data, whatever n is, and the scratch is n + 1 values.
// A missing value takes part as the weakest value; a window holding one is incomplete.
// Equal values: the position reported is the later one; of two equal zeros the value is the one
// a plain pairwise maximum (or minimum) would give.
template <bool kMax, bool kPositions = false>
class WindowExtremes {
 public:
  WindowExtremes(ColumnView values, int n)
      : m_values(values), m_period(n >= 1 && static_cast<std::size_t>(n) <= values.size() ? n : 0) {
    if (m_period == 0) return;
    // The slot after the last tail stays the weakest value, so a window that is exactly the
    // current block takes the head without a branch.
    m_tail.assign(m_period + 1, kWeakest);
    if constexpr (kPositions) m_tailAt.assign(m_period + 1, kNoIndex);
  }

  // Moves to the next index (0 on the first call); true when its window holds n present values.
  bool next() {
    const std::size_t i = m_index++;
    if (m_period == 0) return false;
    if (m_offset == m_period) {
      takeTails(i - m_period);
      m_offset = 0;
      m_head = kWeakest;
    }
    const double v = weighed(i);
    if constexpr (kPositions) m_headAt = choose(better(m_head, v), m_headAt, static_cast<std::ptrdiff_t>(i));
    m_head = pick(m_head, v);
    const std::size_t start = ++m_offset;
    if (std::isnan(m_values[i])) m_missingUntil = i + m_period;
    if (i + 1 < m_period || i < m_missingUntil) return false;
    const double tail = m_tail[start];
    if constexpr (kPositions) m_position = choose(better(tail, m_head), m_tailAt[start], m_headAt);
    m_value = pick(tail, m_head);
    return true;
  }

  // Moves to the next index and gives its extreme, or missing.
  double nextValue() { return next() ? m_value : std::numeric_limits<double>::quiet_NaN(); }

  // The extreme and its position in the window of the last `next` that returned true.
  double value() const { return m_value; }
  std::ptrdiff_t position() const { return m_position; }

 private:
  static constexpr double kWeakest = kMax ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity();
  static bool better(double a, double b) { return kMax ? a > b : a < b; }
  static double pick(double a, double b) { return better(a, b) ? a : b; }

  double weighed(std::size_t i) const { return std::isnan(m_values[i]) ? kWeakest : m_values[i]; }

  // The extremes from each index of the block starting at `first` to the block's end.
  void takeTails(std::size_t first) {
    std::size_t k = m_period - 1;
    double tail = weighed(first + k);
    auto at = static_cast<std::ptrdiff_t>(first + k);
    m_tail[k] = tail;
    if constexpr (kPositions) m_tailAt[k] = at;
    while (k-- > 0) {
      const double v = weighed(first + k);
      if constexpr (kPositions) at = m_tailAt[k] = choose(better(v, tail), static_cast<std::ptrdiff_t>(first + k), at);
      tail = m_tail[k] = pick(tail, v);
    }
  }

  ColumnView m_values;
  std::size_t m_period;
  std::vector<double> m_tail;
  std::vector<std::ptrdiff_t> m_tailAt;
  std::size_t m_index = 0;
  std::size_t m_offset = 0;  // position of the next index in its block
  std::size_t m_missingUntil = 0;  // windows ending before this index hold a missing value
  double m_head = kWeakest;
  std::ptrdiff_t m_headAt = kNoIndex;
  double m_value = std::numeric_limits<double>::quiet_NaN();
  std::ptrdiff_t m_position = kNoIndex;
};

}  // namespace pv
