#pragma once
#include "chart/indicator_columns.h"
#include "chart/indicator_params.h"
#include "chart/indicator_result.h"
#include "chart/indicator_table.h"
#include "model/quote_series.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pv {

// The indicators of one chart view, kept with the inputs they came from. Bringing them up to
// date recomputes only what an input change touched: a new series recomputes every enabled
// indicator, a toggled indicator or a changed parameter only the indicators that read it.
class IndicatorResults {
 public:
  // Returns the mask of the indicators computed by this call; 0 when nothing had changed.
  std::uint64_t computeIndicators(const SharedQuoteSeries& series, std::uint64_t enabled, const IndicatorParams& params);

  // The result of an enabled indicator; null for one that is off.
  const IndicatorResult* result(IndicatorId id) const;
  std::size_t barCount() const { return m_columns.size(); }
  const SharedQuoteSeries& series() const { return m_series; }
  std::uint64_t enabled() const { return m_enabled; }
  const IndicatorParams& params() const { return m_params; }
  PivotPeriod pivotPeriod() const { return m_pivotPeriod; }

 private:
  // The parameter values one indicator reads, as numbers to compare.
  using InputKey = std::array<double, 3>;
  static InputKey inputKey(IndicatorId id, const IndicatorParams& params, PivotPeriod pivotPeriod);

  SharedQuoteSeries m_series;
  PriceColumns m_columns;
  std::uint64_t m_enabled = 0;
  IndicatorParams m_params = IndicatorParams::factory();
  PivotPeriod m_pivotPeriod = PivotPeriod::month;
  std::array<std::optional<IndicatorResult>, kIndicatorCount> m_results;
  std::array<InputKey, kIndicatorCount> m_keys{};
};

}  // namespace pv
