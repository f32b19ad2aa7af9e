#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pv {

// The chart's 32 indicators; the value is the bit of the enabled mask and the computing order.
enum class IndicatorId {
  volume, sma1, sma2, sma3, ema1, ema2, bollinger, vwap, rsi, macd, stochFast, stochSlow, atr, willR, wma, hma,
  keltner, donchian, ichimoku, psar, superTrend, pivots, adx, obv, stochRsi, cci, mfi, roc, mom, cmf, accDist, aroon,
};
constexpr std::size_t kIndicatorCount = 32;
constexpr std::uint64_t kAllIndicators = (std::uint64_t{1} << kIndicatorCount) - 1;

constexpr std::uint64_t indicatorBit(IndicatorId id) { return std::uint64_t{1} << static_cast<unsigned>(id); }

// The key of settings and output ("Sma1", "Bollinger", "Psar", ...).
std::string_view indicatorKey(IndicatorId id);
std::string_view indicatorDisplayName(IndicatorId id);
// The names of the result lines in the order the result holds them ("middle", "upper", ...).
std::span<const std::string_view> indicatorLineNames(IndicatorId id);

}  // namespace pv
