// Moving averages, bands, oscillators and volume flow on short series worked out by hand.
#include "chart/indicator_params.h"
#include "indicator_test_bars.h"

namespace pv {
namespace {

using test::kNa;

// Three bars: a rise, then an outside bar down. Close locations 0, 1/3 and -1/2.
const QuoteSeries& threeBars() {
  // The flows follow from the close locations. OBV adds 200 and then takes away 300, giving 0,
  // 200, -100. Accumulation/distribution adds 0, 1/3 × 200 and -1/2 × 300, giving 0, 200/3, 200/3
  // - 150. Chaikin money flow divides those sums by the volume over its period, for example 200/3
  // / (100 + 200).
  static const QuoteSeries series = test::seriesOf({{10, 8, 9, 100}, {12, 9, 11, 200}, {11, 7, 8, 300}});
  return series;
}

// Starts from the factory parameters and overrides only the listed ones, so every other setting
// keeps its default.
IndicatorParams with(std::initializer_list<std::pair<IntParam, int>> values) {
  IndicatorParams params = IndicatorParams::factory();
  for (const auto& [param, value] : values) params.set(param, value);
  return params;
}

// One table row. It names the indicator, its parameters, the input series, which output line to
// check, and the expected values of that line.
struct LineCase {
  const char* name;
  IndicatorId id;
  IndicatorParams params;
  QuoteSeries series;
  std::size_t line;
  std::vector<double> expected;
};

class IndicatorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(IndicatorLine, GivesTheHandComputedValues) {
  const LineCase& c = GetParam();
  // Only the line picked by c.line is checked. The other lines the indicator returns are not
  // looked at.
  const IndicatorResult result = test::run(c.id, c.series, c.params);
  // Guards the index, so a row naming a line the indicator lacks fails instead of reading past the
  // end.
  ASSERT_LT(c.line, result.lines.size());
  test::expectColumn(result.lines[c.line], c.expected, 1e-9);
}

// Typical prices of the three bars are 9, 32/3 and 26/3. Bar 1 rises, so its flow 32/3 × 200
// counts as positive. Bar 2 falls, so 26/3 × 300 counts as negative. With period 2 both bars fall
// in the window, and the index is 100 × positive / (positive + negative).
const double kMfi = 100 * (32.0 / 3 * 200) / (32.0 / 3 * 200 + 26.0 / 3 * 300);

// The row name becomes the test name through the lambda. Keltner with period 1 shows the factory
// multiplier: bar 0 is 9 + 2 × 2, bar 1 is 11 + 2 × 3 (the range from the previous close), and bar
// 2 is 8 + 2 × 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndicatorLine,
    ::testing::Values(
        LineCase{"RsiOfRisingClosesIs100", IndicatorId::rsi, with({{IntParam::rsiPeriod, 2}}), test::closesOf({1, 2, 3, 4}),
                 0, {kNa, kNa, 100, 100}},
        LineCase{"RsiOfConstantClosesIs50", IndicatorId::rsi, with({{IntParam::rsiPeriod, 2}}), test::closesOf({5, 5, 5}),
                 0, {kNa, kNa, 50}},
        LineCase{"RsiSmoothsGainsAndLosses", IndicatorId::rsi, with({{IntParam::rsiPeriod, 2}}),
                 test::closesOf({1, 2, 1, 2}), 0, {kNa, kNa, 50, 75}},
        LineCase{"RsiHoldsOverMissingClosesAfterItsSeed", IndicatorId::rsi, with({{IntParam::rsiPeriod, 2}}),
                 test::closesOf({1, 2, 1, kNa, 2, 3}), 0, {kNa, kNa, 50, 50, 50, 75}},
        LineCase{"StochasticRawK", IndicatorId::stochFast, with({{IntParam::stochFastK, 3}}), threeBars(), 0,
                 {kNa, kNa, 20}},
        LineCase{"StochasticOfFlatBarsIs50", IndicatorId::stochFast, with({{IntParam::stochFastK, 2}}),
                 test::closesOf({4, 4, 4}), 0, {kNa, 50, 50}},
        LineCase{"StochasticSlowSmoothsK", IndicatorId::stochSlow,
                 with({{IntParam::stochSlowK, 1}, {IntParam::stochSlowSmooth, 2}, {IntParam::stochSlowD, 2}}),
                 threeBars(), 0, {kNa, (50 + 200.0 / 3) / 2, (200.0 / 3 + 25) / 2}},
        LineCase{"WilliamsR", IndicatorId::willR, with({{IntParam::willRPeriod, 3}}), threeBars(), 0, {kNa, kNa, -80}},
        LineCase{"WilliamsROfFlatBarsIsMinus50", IndicatorId::willR, with({{IntParam::willRPeriod, 2}}),
                 test::closesOf({4, 4}), 0, {kNa, -50}},
        LineCase{"BollingerUsesThePopulationDeviation", IndicatorId::bollinger, with({{IntParam::bbPeriod, 3}}),
                 test::closesOf({1, 2, 3}), 1, {kNa, kNa, 2 + 2 * std::sqrt(2.0 / 3)}},
        LineCase{"CciOfARise", IndicatorId::cci, with({{IntParam::cciPeriod, 3}}), test::closesOf({1, 2, 3}), 0,
                 {kNa, kNa, 100}},
        LineCase{"CciOfConstantPricesIsZero", IndicatorId::cci, with({{IntParam::cciPeriod, 3}}),
                 test::closesOf({3.3, 3.3, 3.3}), 0, {kNa, kNa, 0}},
        LineCase{"RateOfChangeSkipsAZeroBase", IndicatorId::roc, with({{IntParam::rocPeriod, 1}}),
                 test::closesOf({100, 110, 0, 5}), 0, {kNa, 10, -100, kNa}},
        LineCase{"Momentum", IndicatorId::mom, with({{IntParam::momPeriod, 1}}), test::closesOf({100, 110, 0, 5}), 0,
                 {kNa, 10, -110, 5}},
        LineCase{"HullFollowsAStraightLineWithoutLag", IndicatorId::hma, with({{IntParam::hmaPeriod, 4}}),
                 test::closesOf({1, 2, 3, 4, 5, 6}), 0, {kNa, kNa, kNa, kNa, 5, 6}},
        LineCase{"KeltnerUpperIsCloseAndTrueRange", IndicatorId::keltner,
                 with({{IntParam::kcPeriod, 1}, {IntParam::kcAtr, 1}}), threeBars(), 1, {13, 17, 16}},
        LineCase{"DonchianMiddle", IndicatorId::donchian, with({{IntParam::dcPeriod, 2}}), threeBars(), 0,
                 {kNa, 10, 9.5}},
        LineCase{"MacdLine", IndicatorId::macd, with({{IntParam::macdFast, 1}, {IntParam::macdSlow, 2}}),
                 test::closesOf({1, 2, 3, 7}), 0, {kNa, 0.5, 0.5, 7 - (2.5 / 3 + 7 * 2.0 / 3)}},
        LineCase{"VolumeAverageOffWithPeriodZero", IndicatorId::volume, with({{IntParam::volMa, 0}}), threeBars(), 0,
                 {kNa, kNa, kNa}},
        LineCase{"OnBalanceVolume", IndicatorId::obv, IndicatorParams::factory(), threeBars(), 0, {0, 200, -100}},
        LineCase{"AccumulationDistribution", IndicatorId::accDist, IndicatorParams::factory(), threeBars(), 0,
                 {0, 200.0 / 3, 200.0 / 3 - 150}},
        LineCase{"ChaikinMoneyFlow", IndicatorId::cmf, with({{IntParam::cmfPeriod, 2}}), threeBars(), 0,
                 {kNa, 200.0 / 3 / 300, (200.0 / 3 - 150) / 500}},
        LineCase{"MoneyFlowIndex", IndicatorId::mfi, with({{IntParam::mfiPeriod, 2}}), threeBars(), 0, {kNa, kNa, kMfi}},
        LineCase{"VwapOfDailyBarsIsTheTypicalPrice", IndicatorId::vwap, IndicatorParams::factory(), threeBars(), 0,
                 {9, 32.0 / 3, 26.0 / 3}}),
    [](const auto& row) { return std::string(row.param.name); });

// The slow EMA seeds at bar 1 with (1 + 2) / 2 = 1.5. It then moves by weight 2/3 to 2.5 and then
// to 2.5/3 + 7 × 2/3. With the fast period 1 the MACD is close minus slow, so 0.5 and 0.5 at bars
// 1 and 2.
TEST(IndicatorValues, MacdSignalSeedsOnTheFirstMacdValues) {
  IndicatorParams params = with({{IntParam::macdFast, 1}, {IntParam::macdSlow, 2}, {IntParam::macdSignal, 2}});
  const IndicatorResult result = test::run(IndicatorId::macd, test::closesOf({1, 2, 3, 7}), params);
  const double last = 7 - (2.5 / 3 + 7 * 2.0 / 3);
  // The signal seeds at bar 2 with the mean of the two MACD values, 0.5. Bar 3 then blends in the
  // new MACD with weight 2/3.
  test::expectColumn(result.lines[1], {kNa, kNa, 0.5, 0.5 / 3 + last * 2 / 3});
  // The histogram is MACD minus signal: 0 at the seed, then the last MACD less the blended signal.
  test::expectColumn(result.lines[2], {kNa, kNa, 0, last - (0.5 / 3 + last * 2 / 3)});
}

TEST(IndicatorValues, BollingerBandsOfEqualClosesCollapse) {
  const IndicatorResult result = test::run(IndicatorId::bollinger, test::closesOf(std::vector<double>(20, 101.37)),
                                           IndicatorParams::factory());
  // Exact equality is required, not a tolerance. Twenty equal closes must give a deviation of
  // exactly zero despite rounding in the sums.
  EXPECT_EQ(result.lines[1][19], result.lines[0][19]);
  EXPECT_EQ(result.lines[2][19], result.lines[0][19]);
  // The first value appears only at index 19, when the factory period is filled.
  EXPECT_TRUE(std::isnan(result.lines[0][18]));
}

TEST(IndicatorValues, StochasticRsiOfAFlatRsiIs50) {
  const IndicatorParams params = with({{IntParam::stochRsiLen, 2}, {IntParam::stochRsiK, 1}, {IntParam::stochRsiD, 2}});
  const IndicatorResult result = test::run(IndicatorId::stochRsi, test::closesOf({1, 2, 3, 4, 5}), params);
  // RSI of steadily rising closes is 100 from index 2 on. The raw stochastic of a flat window of
  // two RSI values gives 50 from index 3. The D average of 2 needs one more bar.
  test::expectColumn(result.lines[0], {kNa, kNa, kNa, 50, 50});
  test::expectColumn(result.lines[1], {kNa, kNa, kNa, kNa, 50});
}

// Bars without volume (indices, many funds): nothing divides by zero; the flow lines stay level
// and VWAP has no value.
TEST(IndicatorValues, ZeroVolumeGivesLevelFlowsAndNoVwap) {
  const QuoteSeries series = test::seriesOf({{10, 8, 9, 0}, {12, 9, 11, 0}, {11, 7, 8, 0}});
  const IndicatorParams params = with({{IntParam::mfiPeriod, 1}, {IntParam::cmfPeriod, 1}});
  // With zero volume the cumulative volume is zero, so there is no average price and every bar is
  // missing.
  test::expectColumn(test::run(IndicatorId::vwap, series, params).lines[0], {kNa, kNa, kNa});
  test::expectColumn(test::run(IndicatorId::obv, series, params).lines[0], {0, 0, 0});
  test::expectColumn(test::run(IndicatorId::accDist, series, params).lines[0], {0, 0, 0});
  test::expectColumn(test::run(IndicatorId::cmf, series, params).lines[0], {0, 0, 0});
  // The money flow index still needs a previous typical price at bar 0. After that, both flows are
  // zero and the value falls back to 50.
  test::expectColumn(test::run(IndicatorId::mfi, series, params).lines[0], {kNa, 50, 50});
}

TEST(IndicatorValues, VwapStartsAfreshOnEachExchangeDay) {
  // Five-minute bars in New York (UTC-5), two either side of local midnight.
  QuoteSeries series = test::seriesOf({{11, 9, 10, 100}, {21, 19, 20, 300}, {31, 29, 30, 100}, {41, 39, 40, 100}}, 300);
  // The intraday interval and the offset together decide where the exchange day changes. Local
  // midnight is UTC midnight plus five hours.
  series.interval = "5m";
  series.gmtoffset = -5 * 3600;
  const std::int64_t localMidnight = 1704171600;  // 2024-01-02 00:00 in New York
  series.bars[0].time = localMidnight - 600;
  series.bars[1].time = localMidnight - 300;
  series.bars[2].time = localMidnight;
  series.bars[3].time = localMidnight + 300;
  // The typical prices are 10, 20, 30 and 40. Bar 1 averages (10 × 100 + 20 × 300) / 400. Bar 2
  // starts a new day at 30. Bar 3 gives (30 × 100 + 40 × 100) / 200 = 35.
  test::expectColumn(test::run(IndicatorId::vwap, series, IndicatorParams::factory()).lines[0],
                     {10, (1000 + 6000) / 400.0, 30, 35});
}

TEST(IndicatorValues, AMissingCloseLeavesGapsNotPoison) {
  QuoteSeries series = test::closesOf({1, 2, 3, 4, 5, 6});
  // Only the close of bar 2 becomes missing. High and low stay 3.
  series.bars[2].close = kNa;
  const IndicatorParams params = with({{IntParam::rocPeriod, 1}});
  // The rate of change is missing at bar 2 and also at bar 3, whose base is the missing close. Bar
  // 4 gives (5 - 4) / 4 = 25 %.
  test::expectColumn(test::run(IndicatorId::roc, series, params).lines[0], {kNa, 100, kNa, kNa, 25, 20});
  // OBV is missing only at the bar whose close is missing. At bar 3 it holds 1000, neither adding
  // nor taking away, and from there each rising close adds 1000.
  test::expectColumn(test::run(IndicatorId::obv, series, params).lines[0], {0, 1000, kNa, 1000, 2000, 3000});
}

}  // namespace
}  // namespace pv
