// The JSON form of the results and the parsers of parameter and indicator lists.
#include "chart/indicator_json.h"
#include "chart/indicator_options.h"
#include "chart/indicator_results.h"
#include "indicator_test_bars.h"

#include <nlohmann/json.hpp>

namespace pv {
namespace {

// The expected text fixes the key order as Sma1, Ichimoku, Obv, whereas the mask is just an OR of
// bits. Numbers use the shortest form that reads back: (0.1+0.2)/2 prints as 0.15000000000000002.
TEST(IndicatorJson, WritesLinesInIndexOrderWithNullsAndShortestNumbers) {
  auto series = std::make_shared<const QuoteSeries>(test::closesOf({0.1, 0.2, 0.4}));
  IndicatorParams params = IndicatorParams::factory();
  params.smaPeriods[0] = 2;
  // A Tenkan period of 1 makes that line equal to the closes. The expected Kijun of period 2
  // starts at bar 1, and the Span B of period 3 is (0.4+0.1)/2=0.25 at bar 2.
  params.set(IntParam::ichiTenkan, 1);
  params.set(IntParam::ichiKijun, 2);
  params.set(IntParam::ichiSpanB, 3);
  IndicatorResults results;
  results.computeIndicators(series, indicatorBit(IndicatorId::ichimoku) | indicatorBit(IndicatorId::sma1) |
                                        indicatorBit(IndicatorId::obv), params);
  // Span A is the mean of Tenkan and Kijun. At bar 1 that is (0.2+0.15)/2, printed as
  // 0.17500000000000002.
  EXPECT_EQ(indicatorResultsJson(results),
            "{\"bars\": 3, \"indicators\": {"
            "\"Sma1\": {\"line\": [null, 0.15000000000000002, 0.30000000000000004]}, "
            "\"Ichimoku\": {\"tenkan\": [0.1, 0.2, 0.4], \"kijun\": [null, 0.15000000000000002, 0.30000000000000004], "
            "\"spanA\": [null, 0.17500000000000002, 0.35000000000000003], \"spanB\": [null, null, 0.25], \"shift\": 1}, "
            "\"Obv\": {\"line\": [0, 1000, 2000]}}}");
}

TEST(IndicatorJson, NamesEveryLineAndReadsBack) {
  auto series = std::make_shared<const QuoteSeries>(test::closesOf({1, 2, 3, 2, 1}));
  IndicatorResults results;
  results.computeIndicators(series, kAllIndicators, IndicatorParams::factory());
  // Passing false turns a parse failure into a discarded value instead of an exception, so the
  // ASSERT can report it.
  const auto json = nlohmann::json::parse(indicatorResultsJson(results), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["bars"], 5);
  ASSERT_EQ(json["indicators"].size(), kIndicatorCount);
  EXPECT_EQ(json["indicators"]["Psar"]["direction"][1], 1);  // the close rose at bar 1
  // Every named line of every indicator must exist under its key and have one entry per bar.
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    const auto& lines = json["indicators"][std::string(indicatorKey(id))];
    for (std::string_view name : indicatorLineNames(id)) EXPECT_EQ(lines[std::string(name)].size(), 5u) << name;
  }
}

// Each case pairs the text of a parameter with a check on the parameters after parsing and
// normalizing.
struct ParamCase {
  const char* text;
  std::function<bool(const IndicatorParams&)> holds;
};

TEST(IndicatorOptions, ParamsTakeTheStoredFormsAndAreClampedAfterwards) {
  // Keys ending X100 or X1000 store the value divided by 100 or 1000. Out-of-range values are kept
  // at parse time and clamped by normalize. When a pair would be out of order, such as RsiLower
  // above RsiUpper, MacdFast at or above MacdSlow, or SarStep above SarMax, both values go back to
  // 30/70, 12/26 and 0.02/0.2 in these cases. Spaces around the key and the value are allowed.
  const ParamCase cases[] = {
      {"BbMultX100=250", [](const IndicatorParams& p) { return p.get(RealParam::bbMult) == 2.5; }},
      {"BbMultX100=2000", [](const IndicatorParams& p) { return p.get(RealParam::bbMult) == 10.0; }},
      {"SarStepX1000=5", [](const IndicatorParams& p) { return p.get(RealParam::sarStep) == 0.005; }},
      {"Sma1=0", [](const IndicatorParams& p) { return p.smaPeriods[0] == 1; }},
      {"Ema2=5000", [](const IndicatorParams& p) { return p.emaPeriods[1] == 1000; }},
      {"HmaPeriod=1", [](const IndicatorParams& p) { return p.get(IntParam::hmaPeriod) == 2; }},
      {"VolMa=-3", [](const IndicatorParams& p) { return p.get(IntParam::volMa) == 0; }},
      {" AroonPeriod = 25 ", [](const IndicatorParams& p) { return p.get(IntParam::aroonPeriod) == 25; }},
      {"RsiLower=80", [](const IndicatorParams& p) { return p.get(IntParam::rsiLower) == 30 && p.get(IntParam::rsiUpper) == 70; }},
      {"MacdFast=30", [](const IndicatorParams& p) { return p.get(IntParam::macdFast) == 12 && p.get(IntParam::macdSlow) == 26; }},
      {"SarStepX1000=300",
       [](const IndicatorParams& p) { return p.get(RealParam::sarStep) == 0.02 && p.get(RealParam::sarMax) == 0.2; }},
  };
  for (const ParamCase& c : cases) {
    IndicatorParams params = IndicatorParams::factory();
    // Parsing must succeed even for out-of-range values. Only normalize applies the bounds.
    ASSERT_TRUE(parseIndicatorParam(c.text, params).ok()) << c.text;
    params.normalize();
    EXPECT_TRUE(c.holds(params)) << c.text;
  }
}

TEST(IndicatorOptions, BadParamsAreRefusedWithTheirText) {
  // The refusals cover a missing '=', an empty value, a fraction, letters, a value too large for
  // an int, wrong case, an unknown key and an empty key. Each yields badInput and leaves the
  // parameters exactly as they were.
  for (const char* text : {"RsiPeriod", "RsiPeriod=", "RsiPeriod=14.5", "RsiPeriod=abc", "RsiPeriod=99999999999",
                           "rsiperiod=14", "Nope=1", "=3"}) {
    IndicatorParams params = IndicatorParams::factory();
    const Status status = parseIndicatorParam(text, params);
    EXPECT_EQ(status.kind, StatusKind::badInput) << text;
    EXPECT_EQ(params, IndicatorParams::factory()) << text;
  }
  IndicatorParams params;
  // The message names the offending key.
  EXPECT_NE(parseIndicatorParam("Nope=1", params).text.find("Nope"), std::string::npos);
}

TEST(IndicatorOptions, OnlyListsIndicatorKeys) {
  std::uint64_t enabled = 0;
  // Items are separated by commas, and spaces around an item are allowed.
  ASSERT_TRUE(parseIndicatorList("Sma1, Psar,AccDist", enabled).ok());
  EXPECT_EQ(enabled, indicatorBit(IndicatorId::sma1) | indicatorBit(IndicatorId::psar) | indicatorBit(IndicatorId::accDist));
  // An empty list, an empty item, wrong case and an unknown name all fail. The mask is left at 7,
  // so a failed parse never half-applies.
  for (const char* text : {"", "Sma1,,Psar", "sma1", "Sma1,Kama"}) {
    std::uint64_t untouched = 7;
    EXPECT_FALSE(parseIndicatorList(text, untouched).ok()) << text;
    EXPECT_EQ(untouched, 7u);
  }
}

TEST(IndicatorParams, NormalizeClampsEveryValueIntoItsBounds) {
  IndicatorParams params = IndicatorParams::factory();
  // Every field is pushed past its bounds. Ints are set far below, reals far above and SMA periods
  // to 0, so each clamp is exercised.
  params.ints.fill(-1000000);
  params.reals.fill(1e9);
  params.smaPeriods.fill(0);
  params.normalize();
  for (std::size_t i = 0; i < kIntParamCount; ++i) {
    const IntParamInfo& info = intParamInfo(static_cast<IntParam>(i));
    EXPECT_GE(params.ints[i], info.minimum) << info.key;
    EXPECT_LE(params.ints[i], info.maximum) << info.key;
  }
  // A real of 1e9 lands on each maximum: 20 for stFactor, 1 for sarMax and 0.5 for sarStep.
  EXPECT_EQ(params.get(RealParam::stFactor), 20.0);
  EXPECT_EQ(params.get(RealParam::sarMax), 1.0);
  EXPECT_EQ(params.get(RealParam::sarStep), 0.5);
  EXPECT_EQ(params.smaPeriods[2], 1);
  IndicatorParams factory = IndicatorParams::factory();
  // The factory values already lie within bounds, so normalizing them must change nothing.
  factory.normalize();
  EXPECT_EQ(factory, IndicatorParams::factory());
}

}  // namespace
}  // namespace pv
