/*
 * Dispatches an indicator id to its computation, reading each period or multiplier from the
 * parameter set and wrapping single-column outputs into an IndicatorResult. resolvePivotPeriod
 * turns the stored pivot choice and the bar interval into the concrete period that
 * computeIndicator passes on to pivotPoints. Every case reads the same PriceColumns, so the
 * columns are built once and shared across indicators.
 */
#include "chart/indicator_families.h"

namespace pv {
namespace {

// Wraps a single column as a one-line result, for the indicators that produce only one line.
IndicatorResult oneLine(Column line) { return resultOf(std::move(line)); }

}  // namespace

// An explicit parameter of 1 to 4 maps straight onto day, week, month or year; 0 (automatic) or
// any out-of-range value falls back to the interval code, e.g. "15m" gives day, "60m" week, "1wk"
// year, and any code not listed gives month.
PivotPeriod resolvePivotPeriod(int pivotPeriodParam, std::string_view intervalCode) {
  if (pivotPeriodParam >= 1 && pivotPeriodParam <= 4) return static_cast<PivotPeriod>(pivotPeriodParam);
  if (intervalCode == "1m" || intervalCode == "5m" || intervalCode == "15m") return PivotPeriod::day;
  if (intervalCode == "30m" || intervalCode == "60m") return PivotPeriod::week;
  if (intervalCode == "1wk" || intervalCode == "1mo") return PivotPeriod::year;
  return PivotPeriod::month;
}

IndicatorResult computeIndicator(IndicatorId id, const PriceColumns& bars, const IndicatorParams& params,
                                 PivotPeriod pivotPeriod) {
  using namespace indicators;
  // Short lambdas that read integer and real parameters by enum, keeping each case on one line.
  const auto p = [&params](IntParam param) { return params.get(param); };
  const auto r = [&params](RealParam param) { return params.get(param); };
  switch (id) {
    case IndicatorId::volume: return oneLine(sma(bars.volume, p(IntParam::volMa)));
    case IndicatorId::sma1: return oneLine(sma(bars.close, params.smaPeriods[0]));
    case IndicatorId::sma2: return oneLine(sma(bars.close, params.smaPeriods[1]));
    case IndicatorId::sma3: return oneLine(sma(bars.close, params.smaPeriods[2]));
    case IndicatorId::ema1: return oneLine(ema(bars.close, params.emaPeriods[0]));
    case IndicatorId::ema2: return oneLine(ema(bars.close, params.emaPeriods[1]));
    case IndicatorId::bollinger: return bollinger(bars.close, p(IntParam::bbPeriod), r(RealParam::bbMult));
    case IndicatorId::vwap: return oneLine(vwap(bars));
    case IndicatorId::rsi: return oneLine(rsi(bars.close, p(IntParam::rsiPeriod)));
    case IndicatorId::macd: return macd(bars.close, p(IntParam::macdFast), p(IntParam::macdSlow), p(IntParam::macdSignal));
    // The fast stochastic passes a smoothing of 1, so its %K line is the raw position in range
    // with no averaging.
    case IndicatorId::stochFast: return stochastic(bars, p(IntParam::stochFastK), p(IntParam::stochFastD), 1);
    case IndicatorId::stochSlow:
      return stochastic(bars, p(IntParam::stochSlowK), p(IntParam::stochSlowD), p(IntParam::stochSlowSmooth));
    case IndicatorId::atr: return oneLine(averageTrueRange(bars.high, bars.low, bars.close, p(IntParam::atrPeriod)));
    case IndicatorId::willR: return oneLine(williamsR(bars, p(IntParam::willRPeriod)));
    case IndicatorId::wma: return oneLine(wma(bars.close, p(IntParam::wmaPeriod)));
    case IndicatorId::hma: return oneLine(hull(bars.close, p(IntParam::hmaPeriod)));
    case IndicatorId::keltner: return keltner(bars, p(IntParam::kcPeriod), r(RealParam::kcMult), p(IntParam::kcAtr));
    case IndicatorId::donchian: return donchian(bars, p(IntParam::dcPeriod));
    case IndicatorId::ichimoku:
      return ichimoku(bars, p(IntParam::ichiTenkan), p(IntParam::ichiKijun), p(IntParam::ichiSpanB));
    case IndicatorId::psar: return parabolicSar(bars, r(RealParam::sarStep), r(RealParam::sarMax));
    case IndicatorId::superTrend: return superTrend(bars, p(IntParam::stAtr), r(RealParam::stFactor));
    // The pivot period comes from the caller rather than from params, unlike every other case.
    case IndicatorId::pivots: return pivotPoints(bars, p(IntParam::pivotType), pivotPeriod);
    case IndicatorId::adx: return adx(bars, p(IntParam::adxDi), p(IntParam::adxSmooth));
    case IndicatorId::obv: return oneLine(onBalanceVolume(bars));
    case IndicatorId::stochRsi:
      return stochasticRsi(bars.close, p(IntParam::stochRsiLen), p(IntParam::stochRsiK), p(IntParam::stochRsiD));
    // CCI reads the typical price column built by priceColumns, not the close.
    case IndicatorId::cci: return oneLine(cci(bars.typical, p(IntParam::cciPeriod)));
    case IndicatorId::mfi: return oneLine(moneyFlowIndex(bars, p(IntParam::mfiPeriod)));
    case IndicatorId::roc: return oneLine(rateOfChange(bars.close, p(IntParam::rocPeriod)));
    case IndicatorId::mom: return oneLine(momentum(bars.close, p(IntParam::momPeriod)));
    case IndicatorId::cmf: return oneLine(chaikinMoneyFlow(bars, p(IntParam::cmfPeriod)));
    case IndicatorId::accDist: return oneLine(accumulationDistribution(bars));
    case IndicatorId::aroon: return aroon(bars, p(IntParam::aroonPeriod));
  }
  // Reached only for an id outside the enumerated cases; it returns a default-constructed result.
  return {};
}

}  // namespace pv
