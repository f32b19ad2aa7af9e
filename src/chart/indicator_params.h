#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace pv {

// The integer parameters of the chart's indicators, in the order of their stored keys.
enum class IntParam {
  volMa, bbPeriod, rsiPeriod, rsiUpper, rsiLower, macdFast, macdSlow, macdSignal, stochFastK, stochFastD,
  stochSlowK, stochSlowD, stochSlowSmooth, atrPeriod, willRPeriod, wmaPeriod, hmaPeriod, kcPeriod, kcAtr,
  dcPeriod, ichiTenkan, ichiKijun, ichiSpanB, stAtr, pivotType, pivotPeriod, adxDi, adxSmooth, stochRsiLen,
  stochRsiK, stochRsiD, cciPeriod, mfiPeriod, rocPeriod, momPeriod, cmfPeriod, aroonPeriod,
};
constexpr std::size_t kIntParamCount = 37;

// The real parameters; they are stored as integers of value × multiplier.
enum class RealParam { bbMult, kcMult, sarStep, sarMax, stFactor };
constexpr std::size_t kRealParamCount = 5;

constexpr std::size_t kSmaCount = 3;
constexpr std::size_t kEmaCount = 2;
constexpr int kMaxAveragePeriod = 1000;

struct IntParamInfo {
  std::string_view key;
  int factory;
  int minimum;
  int maximum;
};

struct RealParamInfo {
  std::string_view key;
  double factory;
  int multiplier;
  double minimum;
  double maximum;
};

const IntParamInfo& intParamInfo(IntParam param);
const RealParamInfo& realParamInfo(RealParam param);
std::string_view smaKey(std::size_t slot);  // "Sma1" ...
std::string_view emaKey(std::size_t slot);  // "Ema1" ...

// Pivot periods; auto resolves from the bar interval.
enum class PivotPeriod { automatic, day, week, month, year };

// Every indicator parameter of a chart's settings: a plain value the chart document stores.
struct IndicatorParams {
  std::array<int, kIntParamCount> ints{};
  std::array<double, kRealParamCount> reals{};
  std::array<int, kSmaCount> smaPeriods{};
  std::array<int, kEmaCount> emaPeriods{};

  static IndicatorParams factory();

  int get(IntParam param) const { return ints[static_cast<std::size_t>(param)]; }
  double get(RealParam param) const { return reals[static_cast<std::size_t>(param)]; }
  void set(IntParam param, int value) { ints[static_cast<std::size_t>(param)] = value; }
  void set(RealParam param, double value) { reals[static_cast<std::size_t>(param)] = value; }

  // Clamps every value into its bounds; pairs that contradict each other (RSI lower not below
  // upper, MACD fast not below slow, SAR step above its maximum) return to their factory values.
  void normalize();

  bool operator==(const IndicatorParams&) const = default;
};

}  // namespace pv
