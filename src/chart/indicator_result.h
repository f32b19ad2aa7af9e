#pragma once
#include "chart/indicator_blocks.h"
#include "chart/indicator_params.h"
#include "chart/indicator_table.h"

#include <string_view>
#include <utility>
#include <vector>

namespace pv {

struct PriceColumns;

// One indicator's result: one column per line, in the order of indicatorLineNames. Ichimoku
// also carries how many bars its cloud is drawn ahead.
struct IndicatorResult {
  std::vector<Column> lines;
  int shift = 0;
};

// A result of the given lines, moved in: a braced list would copy every column, since the
// elements of an initializer list cannot be moved from.
template <typename... Lines>
IndicatorResult resultOf(Lines&&... lines) {
  IndicatorResult result;
  result.lines.reserve(sizeof...(lines));
  (result.lines.push_back(std::forward<Lines>(lines)), ...);
  return result;
}

// Computes one indicator over the whole series. `pivotPeriod` is already resolved (not automatic).
IndicatorResult computeIndicator(IndicatorId id, const PriceColumns& columns, const IndicatorParams& params,
                                 PivotPeriod pivotPeriod);

// The pivot period a chart uses: the parameter when it names one, else the period that suits
// the bar interval (provider code such as "5m" or "1d"; unknown codes count as daily).
PivotPeriod resolvePivotPeriod(int pivotPeriodParam, std::string_view intervalCode);

}  // namespace pv
