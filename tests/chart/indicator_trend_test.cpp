// Stops, trend strength, Ichimoku and pivot points on short series worked out by hand.
#include "chart/indicator_params.h"
#include "model/day_number.h"
#include "indicator_test_bars.h"

#include <array>

namespace pv {
namespace {

using test::kNa;

IndicatorParams with(std::initializer_list<std::pair<IntParam, int>> values) {
  IndicatorParams params = IndicatorParams::factory();
  for (const auto& [param, value] : values) params.set(param, value);
  return params;
}

// Rising from bar 1; bar 2 dips to 9.02, under the unclamped stop 9.04 but above the clamped 9;
// bar 3 falls through.
const QuoteSeries& sarBars() {
  static const QuoteSeries series =
      test::seriesOf({{10, 9, 9.5}, {11, 10, 10.8}, {12, 9.02, 11.5}, {9.5, 8, 8.5}, {9, 7.5, 7.8}});
  return series;
}

TEST(ParabolicSar, StartsAtTheFirstLowAndTurnsOnlyWhenTheDrawnStopIsReached) {
  const IndicatorResult sar = test::run(IndicatorId::psar, sarBars(), IndicatorParams::factory());
  // Bar 3 turns down: the stop jumps to the extreme high 12; bar 4's step towards the new
  // extreme low (11.92) is held at 12 by the high of bar 2.
  test::expectColumn(sar.lines[0], {kNa, 9, 9, 12, 12});
  test::expectColumn(sar.lines[1], {kNa, 1, 1, -1, -1});
}

TEST(ParabolicSar, NeverRisesAboveTheLowsOfTheTwoBarsBefore) {
  std::vector<test::BarShape> bars;
  for (int i = 0; i < 60; ++i) bars.push_back({100.0 + i * 2, 99.0 + i * 2 - (i % 3), 100.0 + i * 2});
  const QuoteSeries series = test::seriesOf(bars);
  const IndicatorResult sar = test::run(IndicatorId::psar, series, IndicatorParams::factory());
  for (std::size_t i = 2; i < bars.size(); ++i) {
    ASSERT_EQ(sar.lines[1][i], 1) << i;
    EXPECT_LE(sar.lines[0][i], std::min(bars[i - 1].low, bars[i - 2].low)) << i;
  }
}

TEST(ParabolicSar, StartsDownAfterAFallingClose) {
  const QuoteSeries series = test::seriesOf({{10, 9, 9.5}, {9.8, 8.5, 8.8}, {9, 8, 8.2}});
  const IndicatorResult sar = test::run(IndicatorId::psar, series, IndicatorParams::factory());
  test::expectColumn(sar.lines[0], {kNa, 10, 10});  // 10 - 0.02 × 1.5 is held up by the high of bar 0
  test::expectColumn(sar.lines[1], {kNa, -1, -1});
}

TEST(ParabolicSar, AMissingBarStartsTheStopAfresh) {
  QuoteSeries series = sarBars();
  series.bars[1].high = kNa;
  const IndicatorResult sar = test::run(IndicatorId::psar, series, IndicatorParams::factory());
  EXPECT_TRUE(std::isnan(sar.lines[0][1]));
  EXPECT_TRUE(std::isnan(sar.lines[0][2]));
  EXPECT_EQ(sar.lines[0][3], 12);  // the close fell from bar 2 to bar 3: down, at bar 2's high
  EXPECT_EQ(sar.lines[1][3], -1);
}

TEST(SuperTrend, WithAtrPeriodOneTheFirstBarIsMissingNotZero) {
  const QuoteSeries series = test::seriesOf({{10, 8, 9}, {12, 9, 11}, {13, 11, 12.5}, {25, 20, 24}});
  IndicatorParams params = with({{IntParam::stAtr, 1}});
  const IndicatorResult st = test::run(IndicatorId::superTrend, series, params);
  // Bar 1: 10.5 + 3 × 3; bar 2: the upper band tightens to 12 + 3 × 2; bar 3 closes above it and
  // turns up onto the lower band, which holds at 6 because its own basic value (-15) is lower.
  test::expectColumn(st.lines[0], {kNa, 19.5, 18, 6});
  test::expectColumn(st.lines[1], {kNa, -1, -1, 1});
}

TEST(Adx, SmoothsDirectionalMovement) {
  const QuoteSeries series = test::seriesOf({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}, {12, 8, 10}});
  const IndicatorResult adx = test::run(IndicatorId::adx, series, with({{IntParam::adxDi, 2}, {IntParam::adxSmooth, 2}}));
  // Ranges 3, 4, 4 and moves +2 / -2 / +1 from bar 1: at bar 2 both DIs are 1 / 3.5; at bar 3
  // the smoothed range is 3.75, +DM 1 and -DM 0.5.
  test::expectColumn(adx.lines[1], {kNa, kNa, 100 / 3.5, 100 / 3.75});
  test::expectColumn(adx.lines[2], {kNa, kNa, 100 / 3.5, 50 / 3.75});
  test::expectColumn(adx.lines[0], {kNa, kNa, kNa, 100.0 / 6});
}

TEST(Adx, FlatBarsRepeatThePreviousDirectionalIndex) {
  const QuoteSeries series = test::seriesOf({{10, 8, 9}, {12, 9, 11}, {11, 11, 11}, {11, 11, 11}});
  const IndicatorResult adx = test::run(IndicatorId::adx, series, with({{IntParam::adxDi, 1}, {IntParam::adxSmooth, 1}}));
  test::expectColumn(adx.lines[1], {kNa, 200.0 / 3, 200.0 / 3, 200.0 / 3});
  test::expectColumn(adx.lines[0], {kNa, 100, 100, 100});
}

TEST(Aroon, ANewHighEqualToAnEarlierOneCountsAsNew) {
  const QuoteSeries series = test::seriesOf({{5, 1, 3}, {3, 2, 2.5}, {5, 3, 4}, {4, 2.5, 3}});
  const IndicatorResult aroon = test::run(IndicatorId::aroon, series, with({{IntParam::aroonPeriod, 2}}));
  test::expectColumn(aroon.lines[0], {kNa, kNa, 100, 50});
  test::expectColumn(aroon.lines[1], {kNa, kNa, 0, 0});
}

TEST(Ichimoku, LinesAreMidpointsAndTheCloudShiftsByKijunLessOne) {
  const QuoteSeries series = test::seriesOf({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}});
  const IndicatorResult ichi = test::run(
      IndicatorId::ichimoku, series, with({{IntParam::ichiTenkan, 1}, {IntParam::ichiKijun, 2}, {IntParam::ichiSpanB, 3}}));
  test::expectColumn(ichi.lines[0], {9, 10.5, 9});
  test::expectColumn(ichi.lines[1], {kNa, 10, 9.5});
  test::expectColumn(ichi.lines[2], {kNa, 10.25, 9.25});
  test::expectColumn(ichi.lines[3], {kNa, kNa, 9.5});
  EXPECT_EQ(ichi.shift, 1);
  EXPECT_EQ(test::run(IndicatorId::ichimoku, series, IndicatorParams::factory()).shift, 25);
  EXPECT_EQ(test::run(IndicatorId::ichimoku, series, with({{IntParam::ichiKijun, 1}})).shift, 0);
}

// Two bars on Monday 2024-01-08 (H 110, L 90, C 100), one on Tuesday.
struct PivotCase {
  const char* name;
  int type;
  std::vector<double> levels;  // P, R1..R4, S1..S4 on Tuesday
};

class PivotPointsOfADay : public ::testing::TestWithParam<PivotCase> {};

TEST_P(PivotPointsOfADay, ComeFromThePreviousDay) {
  QuoteSeries series = test::seriesOf({{105, 90, 95}, {110, 95, 100}, {104, 99, 101}});
  series.bars[0].time = 1704715200;  // 12:00 UTC
  series.bars[1].time = 1704736800;  // 18:00 UTC
  series.bars[2].time = 1704801600;
  const IndicatorResult pivots =
      test::run(IndicatorId::pivots, series, with({{IntParam::pivotType, GetParam().type}}), PivotPeriod::day);
  ASSERT_EQ(pivots.lines.size(), 9u);
  for (std::size_t line = 0; line < 9; ++line) {
    SCOPED_TRACE(line);
    test::expectColumn(pivots.lines[line], {kNa, kNa, GetParam().levels[line]});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, PivotPointsOfADay,
    ::testing::Values(PivotCase{"Classic", 0, {100, 110, 120, 140, kNa, 90, 80, 60, kNa}},
                      PivotCase{"Fibonacci", 1, {100, 107.64, 112.36, 120, kNa, 92.36, 87.64, 80, kNa}},
                      PivotCase{"Camarilla", 2,
                                {100, 100 + 22.0 / 12, 100 + 22.0 / 6, 105.5, 111, 100 - 22.0 / 12, 100 - 22.0 / 6, 94.5, 89}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PivotPoints, WeeksBeginOnMonday) {
  // Sunday 2024-01-07, Monday 2024-01-08, Sunday 2024-01-14 (same week), Monday 2024-01-15.
  QuoteSeries series = test::seriesOf({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}, {12, 8, 10}});
  const std::int64_t sunday = 1704628800;
  for (std::size_t i = 0; i < 4; ++i) series.bars[i].time = sunday + std::int64_t{86400} * (i < 2 ? i : 5 + i);
  const Column p = test::run(IndicatorId::pivots, series, IndicatorParams::factory(), PivotPeriod::week).lines[0];
  test::expectColumn(p, {kNa, 9, 9, (12 + 7 + 8) / 3.0});
}

// One bar a day at noon UTC; high, low and close of the k-th bar are all 10 × (k + 1).
struct PeriodCase {
  const char* name;
  PivotPeriod period;
  std::vector<std::array<int, 3>> dates;
  std::vector<double> p;
};

class PivotPeriodEdges : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PivotPeriodEdges, NewLevelsFromTheFirstBarOfEachPeriod) {
  const PeriodCase& c = GetParam();
  std::vector<test::BarShape> shapes;
  for (std::size_t k = 0; k < c.dates.size(); ++k) shapes.push_back({10.0 * (k + 1), 10.0 * (k + 1), 10.0 * (k + 1)});
  QuoteSeries series = test::seriesOf(shapes);
  for (std::size_t k = 0; k < c.dates.size(); ++k) {
    const auto [year, month, day] = c.dates[k];
    series.bars[k].time = std::int64_t{makeDate(year, month, day)} * 86400 + 43200;
  }
  test::expectColumn(test::run(IndicatorId::pivots, series, IndicatorParams::factory(), c.period).lines[0], c.p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PivotPeriodEdges,
    ::testing::Values(
        PeriodCase{"MonthEndsAndALeapDay", PivotPeriod::month,
                   {{2024, 1, 30}, {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 29}, {2024, 3, 1}},
                   {kNa, kNa, 50.0 / 3, 50.0 / 3, 110.0 / 3}},
        PeriodCase{"YearEnds", PivotPeriod::year, {{2023, 12, 31}, {2024, 1, 1}, {2024, 12, 31}, {2025, 1, 1}},
                   {kNa, 10, 10, 80.0 / 3}},
        PeriodCase{"BarsSteppingBackAMonth", PivotPeriod::month, {{2024, 3, 5}, {2024, 2, 20}, {2024, 3, 6}},
                   {kNa, 10, 20}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PivotPoints, AutomaticPeriodFollowsTheInterval) {
  const std::pair<const char*, PivotPeriod> cases[] = {
      {"1m", PivotPeriod::day},    {"15m", PivotPeriod::day},  {"30m", PivotPeriod::week}, {"60m", PivotPeriod::week},
      {"1d", PivotPeriod::month},  {"1wk", PivotPeriod::year}, {"1mo", PivotPeriod::year}, {"", PivotPeriod::month}};
  for (const auto& [interval, period] : cases) EXPECT_EQ(resolvePivotPeriod(0, interval), period) << interval;
  EXPECT_EQ(resolvePivotPeriod(2, "1m"), PivotPeriod::week);
}

}  // namespace
}  // namespace pv
