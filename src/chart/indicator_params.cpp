/*
 * Holds the tables of keys, factory values and bounds for every indicator parameter, and applies
 * them. factory() fills a parameter set from the tables, and normalize() brings a set read from
 * storage back into range. The rows follow the order of the IntParam and RealParam enums, because
 * lookups index the tables by the enum's value.
 */
#include "chart/indicator_params.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// Each row is key, factory value, minimum, maximum. A row out of step with IntParam would give a
// parameter another parameter's key and bounds.
constexpr std::array<IntParamInfo, kIntParamCount> kIntInfos = {{
    {"VolMa", 20, 0, 500},        {"BbPeriod", 20, 2, 500},       {"RsiPeriod", 14, 2, 500},
    {"RsiUpper", 70, 1, 99},      {"RsiLower", 30, 1, 99},        {"MacdFast", 12, 1, 500},
    {"MacdSlow", 26, 2, 500},     {"MacdSignal", 9, 1, 500},      {"StochFastK", 14, 1, 500},
    {"StochFastD", 3, 1, 500},    {"StochSlowK", 14, 1, 500},     {"StochSlowD", 3, 1, 500},
    {"StochSlowSmooth", 3, 1, 500}, {"AtrPeriod", 14, 1, 500},    {"WillRPeriod", 14, 1, 500},
    {"WmaPeriod", 20, 1, 1000},   {"HmaPeriod", 20, 2, 1000},     {"KcPeriod", 20, 1, 500},
    {"KcAtr", 10, 1, 500},        {"DcPeriod", 20, 1, 500},       {"IchiTenkan", 9, 1, 500},
    {"IchiKijun", 26, 1, 500},    {"IchiSpanB", 52, 1, 500},      {"StAtr", 10, 1, 500},
    {"PivotType", 0, 0, 2},       {"PivotPeriod", 0, 0, 4},       {"AdxDi", 14, 1, 500},
    {"AdxSmooth", 14, 1, 500},    {"StochRsiLen", 14, 2, 500},    {"StochRsiK", 3, 1, 500},
    {"StochRsiD", 3, 1, 500},     {"CciPeriod", 20, 2, 500},      {"MfiPeriod", 14, 1, 500},
    {"RocPeriod", 9, 1, 500},     {"MomPeriod", 10, 1, 500},      {"CmfPeriod", 20, 1, 500},
    {"AroonPeriod", 14, 1, 500},
}};

// Each row is key, factory value, stored-integer multiplier, minimum, maximum. The bounds are in
// real units, e.g. SarStepX1000 ranges over 0.001 to 0.5.
constexpr std::array<RealParamInfo, kRealParamCount> kRealInfos = {{
    {"BbMultX100", 2.0, 100, 0.1, 10.0},
    {"KcMultX100", 2.0, 100, 0.1, 10.0},
    {"SarStepX1000", 0.02, 1000, 0.001, 0.5},
    {"SarMaxX1000", 0.2, 1000, 0.01, 1.0},
    {"StFactorX100", 3.0, 100, 0.1, 20.0},
}};

constexpr std::array<std::string_view, kSmaCount> kSmaKeys = {"Sma1", "Sma2", "Sma3"};
constexpr std::array<std::string_view, kEmaCount> kEmaKeys = {"Ema1", "Ema2"};
constexpr std::array<int, kSmaCount> kSmaFactory = {10, 50, 200};
constexpr std::array<int, kEmaCount> kEmaFactory = {9, 21};

}  // namespace

// param must be one of the enum's values, since it indexes the table directly.
const IntParamInfo& intParamInfo(IntParam param) { return kIntInfos[static_cast<std::size_t>(param)]; }
const RealParamInfo& realParamInfo(RealParam param) { return kRealInfos[static_cast<std::size_t>(param)]; }
std::string_view smaKey(std::size_t slot) { return kSmaKeys[slot]; }
std::string_view emaKey(std::size_t slot) { return kEmaKeys[slot]; }

IndicatorParams IndicatorParams::factory() {
  IndicatorParams params;
  for (std::size_t i = 0; i < kIntParamCount; ++i) params.ints[i] = kIntInfos[i].factory;
  for (std::size_t i = 0; i < kRealParamCount; ++i) params.reals[i] = kRealInfos[i].factory;
  params.smaPeriods = kSmaFactory;
  params.emaPeriods = kEmaFactory;
  return params;
}

void IndicatorParams::normalize() {
  for (std::size_t i = 0; i < kIntParamCount; ++i) ints[i] = std::clamp(ints[i], kIntInfos[i].minimum, kIntInfos[i].maximum);
  for (std::size_t i = 0; i < kRealParamCount; ++i) {
    const RealParamInfo& info = kRealInfos[i];
    // A NaN would pass through clamp unchanged, so it is replaced by the factory value first.
    reals[i] = std::isnan(reals[i]) ? info.factory : std::clamp(reals[i], info.minimum, info.maximum);
  }
  for (int& period : smaPeriods) period = std::clamp(period, 1, kMaxAveragePeriod);
  for (int& period : emaPeriods) period = std::clamp(period, 1, kMaxAveragePeriod);
  // Runs after clamping, so each pair is compared within its bounds. Equal values count as a
  // contradiction: rsiLower 70 with rsiUpper 70 resets both to 30 and 70.
  const auto restore = [this](IntParam low, IntParam high) {
    if (get(low) < get(high)) return;
    set(low, intParamInfo(low).factory);
    set(high, intParamInfo(high).factory);
  };
  restore(IntParam::rsiLower, IntParam::rsiUpper);
  restore(IntParam::macdFast, IntParam::macdSlow);
  // An equal step and maximum are allowed here, unlike the integer pairs.
  if (get(RealParam::sarStep) > get(RealParam::sarMax)) {
    set(RealParam::sarStep, realParamInfo(RealParam::sarStep).factory);
    set(RealParam::sarMax, realParamInfo(RealParam::sarMax).factory);
  }
}

}  // namespace pv
