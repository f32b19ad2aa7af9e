#pragma once
#include "reports/performance.h"

#include <optional>

namespace pv {

// The money-weighted return from the base point to the last: the rate at which the value at the
// base, the money paid in and taken out since, and the last value balance out.
struct MoneyWeightedReturn {
  double percent = 0;       // per year when annualised, else over the whole period
  bool annualised = false;  // only for periods of one year or more
};

// None when the period has no length or the flows have no rate (nothing invested, or no root).
std::optional<MoneyWeightedReturn> moneyWeightedReturn(const std::vector<PerfPoint>& points, size_t base);

}  // namespace pv
