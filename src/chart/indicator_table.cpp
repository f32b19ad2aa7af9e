/*
 * Answers name lookups for indicators from one constant table. info indexes the table by the
 * IndicatorId value, so the rows must sit in the enum's order; a row added or moved out of that
 * order hands its names to another indicator.
 */
#include "chart/indicator_table.h"

#include <array>

namespace pv {
namespace {

using Lines = std::span<const std::string_view>;

constexpr std::string_view kOne[] = {"line"};
constexpr std::string_view kBands[] = {"middle", "upper", "lower"};
constexpr std::string_view kMacd[] = {"macd", "signal", "histogram"};
constexpr std::string_view kStoch[] = {"k", "d"};
constexpr std::string_view kIchimoku[] = {"tenkan", "kijun", "spanA", "spanB"};
// The stop indicators write their stop price first and then a direction of 1 or -1.
constexpr std::string_view kStop[] = {"value", "direction"};
// Nine names, in the order pivotPoints writes its levels: the pivot, then four resistances, then
// four supports.
constexpr std::string_view kPivots[] = {"p", "r1", "r2", "r3", "r4", "s1", "s2", "s3", "s4"};
constexpr std::string_view kAdx[] = {"adx", "plusDi", "minusDi"};
constexpr std::string_view kAroon[] = {"up", "down"};

struct IndicatorInfo {
  std::string_view key;
  std::string_view displayName;
  Lines lines;
};

// Each row's line list has as many names as that indicator's result has columns, so results and
// names pair up by index.
constexpr std::array<IndicatorInfo, kIndicatorCount> kIndicators = {{
    {"Volume", "Volume", kOne},
    {"Sma1", "SMA 1", kOne},
    {"Sma2", "SMA 2", kOne},
    {"Sma3", "SMA 3", kOne},
    {"Ema1", "EMA 1", kOne},
    {"Ema2", "EMA 2", kOne},
    {"Bollinger", "Bollinger Bands", kBands},
    {"Vwap", "VWAP", kOne},
    {"Rsi", "RSI", kOne},
    {"Macd", "MACD", kMacd},
    {"StochFast", "Stochastic Fast", kStoch},
    {"StochSlow", "Stochastic Slow", kStoch},
    {"Atr", "ATR", kOne},
    {"WillR", "Williams %R", kOne},
    {"Wma", "WMA", kOne},
    {"Hma", "Hull MA", kOne},
    {"Keltner", "Keltner Channels", kBands},
    {"Donchian", "Donchian Channels", kBands},
    {"Ichimoku", "Ichimoku Cloud", kIchimoku},
    {"Psar", "Parabolic SAR", kStop},
    {"SuperTrend", "SuperTrend", kStop},
    {"Pivots", "Pivot Points", kPivots},
    {"Adx", "ADX / DMI", kAdx},
    {"Obv", "OBV", kOne},
    {"StochRsi", "Stochastic RSI", kStoch},
    {"Cci", "CCI", kOne},
    {"Mfi", "MFI", kOne},
    {"Roc", "Rate of Change", kOne},
    {"Mom", "Momentum", kOne},
    {"Cmf", "Chaikin Money Flow", kOne},
    {"AccDist", "A/D Line", kOne},
    {"Aroon", "Aroon", kAroon},
}};

const IndicatorInfo& info(IndicatorId id) { return kIndicators[static_cast<std::size_t>(id)]; }

}  // namespace

std::string_view indicatorKey(IndicatorId id) { return info(id).key; }
std::string_view indicatorDisplayName(IndicatorId id) { return info(id).displayName; }
std::span<const std::string_view> indicatorLineNames(IndicatorId id) { return info(id).lines; }

}  // namespace pv
