/*
 * Keeps one chart view's indicator results current while recomputing as little as it can.
 * computeIndicators compares the series, the enabled mask, the parameters and the resolved pivot
 * period with those stored by the last call, and returns 0 at once when all four match. Otherwise
 * it walks the indicators in enum order. It drops the results of disabled ones, and recomputes an
 * enabled one only when its slot is empty, the series changed or its input key differs from the
 * stored one. result then reads the slots the last call left filled.
 */
#include "chart/indicator_results.h"

namespace pv {

// Slots an indicator does not use stay zero, since a braced list shorter than the array zero-fills
// the rest. So vwap, obv and accDist always get three zeros and are recomputed only on a new
// series or when turned back on. A parameter outside an indicator's key never triggers its
// recomputation.
IndicatorResults::InputKey IndicatorResults::inputKey(IndicatorId id, const IndicatorParams& params,
                                                      PivotPeriod pivotPeriod) {
  const auto p = [&params](IntParam param) { return static_cast<double>(params.get(param)); };
  const auto r = [&params](RealParam param) { return params.get(param); };
  switch (id) {
    case IndicatorId::volume: return {p(IntParam::volMa)};
    case IndicatorId::sma1: return {static_cast<double>(params.smaPeriods[0])};
    case IndicatorId::sma2: return {static_cast<double>(params.smaPeriods[1])};
    case IndicatorId::sma3: return {static_cast<double>(params.smaPeriods[2])};
    case IndicatorId::ema1: return {static_cast<double>(params.emaPeriods[0])};
    case IndicatorId::ema2: return {static_cast<double>(params.emaPeriods[1])};
    case IndicatorId::bollinger: return {p(IntParam::bbPeriod), r(RealParam::bbMult)};
    case IndicatorId::rsi: return {p(IntParam::rsiPeriod)};  // the reference lines are drawn, not computed
    case IndicatorId::macd: return {p(IntParam::macdFast), p(IntParam::macdSlow), p(IntParam::macdSignal)};
    case IndicatorId::stochFast: return {p(IntParam::stochFastK), p(IntParam::stochFastD)};
    case IndicatorId::stochSlow:
      return {p(IntParam::stochSlowK), p(IntParam::stochSlowD), p(IntParam::stochSlowSmooth)};
    case IndicatorId::atr: return {p(IntParam::atrPeriod)};
    case IndicatorId::willR: return {p(IntParam::willRPeriod)};
    case IndicatorId::wma: return {p(IntParam::wmaPeriod)};
    case IndicatorId::hma: return {p(IntParam::hmaPeriod)};
    case IndicatorId::keltner: return {p(IntParam::kcPeriod), r(RealParam::kcMult), p(IntParam::kcAtr)};
    case IndicatorId::donchian: return {p(IntParam::dcPeriod)};
    case IndicatorId::ichimoku: return {p(IntParam::ichiTenkan), p(IntParam::ichiKijun), p(IntParam::ichiSpanB)};
    case IndicatorId::psar: return {r(RealParam::sarStep), r(RealParam::sarMax)};
    case IndicatorId::superTrend: return {p(IntParam::stAtr), r(RealParam::stFactor)};
    // The resolved period enters the key rather than the raw parameter, so switching the parameter
    // between automatic and the period it already resolves to leaves the pivots as they are.
    case IndicatorId::pivots: return {p(IntParam::pivotType), static_cast<double>(pivotPeriod)};
    case IndicatorId::adx: return {p(IntParam::adxDi), p(IntParam::adxSmooth)};
    case IndicatorId::stochRsi: return {p(IntParam::stochRsiLen), p(IntParam::stochRsiK), p(IntParam::stochRsiD)};
    case IndicatorId::cci: return {p(IntParam::cciPeriod)};
    case IndicatorId::mfi: return {p(IntParam::mfiPeriod)};
    case IndicatorId::roc: return {p(IntParam::rocPeriod)};
    case IndicatorId::mom: return {p(IntParam::momPeriod)};
    case IndicatorId::cmf: return {p(IntParam::cmfPeriod)};
    case IndicatorId::aroon: return {p(IntParam::aroonPeriod)};
    case IndicatorId::vwap:
    case IndicatorId::obv:
    case IndicatorId::accDist: return {};
  }
  return {};
}

std::uint64_t IndicatorResults::computeIndicators(const SharedQuoteSeries& series, std::uint64_t enabled,
                                                  const IndicatorParams& params) {
  enabled &= kAllIndicators;
  // A series that compares unequal to the stored one rebuilds the price columns; with no series
  // both the columns and the interval code are empty.
  const bool newSeries = series != m_series;
  if (newSeries) {
    m_series = series;
    m_columns = series ? priceColumns(*series) : PriceColumns{};
  }
  const PivotPeriod pivotPeriod =
      resolvePivotPeriod(params.get(IntParam::pivotPeriod), series ? std::string_view(series->interval) : "");
  if (!newSeries && enabled == m_enabled && params == m_params && pivotPeriod == m_pivotPeriod) return 0;
  std::uint64_t computed = 0;
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    std::optional<IndicatorResult>& slot = m_results[i];
    if ((enabled & indicatorBit(id)) == 0) {
      slot.reset();
      continue;
    }
    const InputKey key = inputKey(id, params, pivotPeriod);
    // Example: changing only the Bollinger multiplier changes only the bollinger key, so the
    // returned mask holds just bit 6, the value 64.
    if (slot && !newSeries && key == m_keys[i]) continue;
    slot = computeIndicator(id, m_columns, params, pivotPeriod);
    m_keys[i] = key;
    computed |= indicatorBit(id);
  }
  m_enabled = enabled;
  m_params = params;
  m_pivotPeriod = pivotPeriod;
  return computed;
}

const IndicatorResult* IndicatorResults::result(IndicatorId id) const {
  const auto& slot = m_results[static_cast<std::size_t>(id)];
  return slot ? &*slot : nullptr;
}

}  // namespace pv
