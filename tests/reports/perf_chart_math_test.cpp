/*
 * Tests the performance chart helpers: step rounding, axis bounds, axis and date labels, the pixel
 * mapping shared by points, values and hover, and CSV export. line() builds one point per day from
 * 2024-01-01, with an optional second series.
 */
#include "reports/perf_chart_math.h"

#include <gtest/gtest.h>

using namespace pv;

namespace {

// The second series is marked present only when y2 is given; otherwise it is 0 and absent.
std::vector<PerfChartPoint> line(std::initializer_list<double> ys, std::optional<double> y2 = std::nullopt) {
  std::vector<PerfChartPoint> points;
  DayNumber day = makeDate(2024, 1, 1);
  for (const double y : ys) points.push_back({day++, y, y2.value_or(0), y2.has_value()});
  return points;
}

}  // namespace

TEST(PerfChartMath, StepsRoundUpToOneTwoTwoAndAHalfFiveOrTen) {
  // Each step is the range over 5, rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For
  // example 11 / 5 = 2.2 gives 2.5, 13 / 5 = 2.6 gives 5, and a zero range gives 1.
  const std::pair<double, double> cases[] = {{5, 1},  {6, 2},   {10, 2},      {11, 2.5},      {12.5, 2.5},
                                             {13, 5}, {30, 10}, {0.06, 0.02}, {48000, 10000}, {0, 1}};
  for (const auto& [range, step] : cases) EXPECT_DOUBLE_EQ(roundedStep(range), step) << range;
}

TEST(PerfChartMath, AxisStartsAtZeroForSmallLowsIncludesZeroForReturnsAndWidensWhenFlat) {
  struct Case {
    std::vector<PerfChartPoint> points;
    bool returnMode;
    double min, max, step;
  } cases[] = {
      {line({300, 1000}), false, 0, 1000, 200},  // 300 is below 0.4 x 1000: from 0
      {line({900, 1000}), false, 900, 1000, 20}, {line({5, 12}), true, 0, 12.5, 2.5},    // returns always show 0
      {line({-3, -1}), true, -3, 0, 1},          {line({100, 100}), false, 94, 106, 2},  // flat value: 5 % either side
      {line({0, 0}), true, -1, 1, 0.5},                                                  // flat return: 1 either side
      {line({10, 20}, 50.0), false, 0, 50, 10},                                          // y2 counts when present
  };
  // The bounds are snapped out to multiples of the step: the flat 100 widens to 95..105, its step
  // is 10 / 5 = 2, and the bounds become 94..106.
  for (const Case& c : cases) {
    const PerfAxis axis = perfAxis(c.points, c.returnMode);
    EXPECT_DOUBLE_EQ(axis.min, c.min) << c.points.front().y1;
    EXPECT_DOUBLE_EQ(axis.max, c.max) << c.points.front().y1;
    EXPECT_DOUBLE_EQ(axis.step, c.step) << c.points.front().y1;
  }
}

TEST(PerfChartMath, AxisAndDateLabels) {
  // Large values are shortened to M or K, while 9,500 keeps its thousands separator.
  EXPECT_EQ(perfAxisLabel(12.5, 2.5, true), "12%");
  EXPECT_EQ(perfAxisLabel(0.5, 0.5, true), "0.5%");
  EXPECT_EQ(perfAxisLabel(1250000, 50000, false), "1.25M");
  EXPECT_EQ(perfAxisLabel(1500000, 500000, false), "1.5M");
  EXPECT_EQ(perfAxisLabel(12500, 500, false), "12.5K");
  EXPECT_EQ(perfAxisLabel(-40000, 10000, false), "-40K");
  EXPECT_EQ(perfAxisLabel(9500, 500, false), "9,500");
  EXPECT_EQ(perfDateLabel(makeDate(2024, 3, 5), false), "Mar 5");
  EXPECT_EQ(perfDateLabel(makeDate(2004, 12, 31), true), "Dec '04");
}

TEST(PerfChartMath, PointsValuesAndHoverShareOneMapping) {
  // Points spread evenly from x 10 to 110, and a single point sits midway at 60.
  EXPECT_EQ(perfPointX(0, 5, 10, 111), 10);
  EXPECT_EQ(perfPointX(4, 5, 10, 111), 110);
  EXPECT_EQ(perfPointX(0, 1, 10, 111), 60);
  const PerfAxis axis{0, 100, 20};
  // The axis maximum maps to the top pixel and its minimum to the bottom.
  EXPECT_EQ(perfValueY(0, axis, 0, 101), 100);
  EXPECT_EQ(perfValueY(100, axis, 0, 101), 0);
  EXPECT_EQ(perfValueY(50, axis, 0, 101), 50);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(perfHoverIndex(perfPointX(i, 5, 10, 111), 5, 10, 111), i);
  // x 6 is 4 pixels left of the first point and still picks it. x 5 and x 116 are beyond that
  // margin, and with no points nothing is picked.
  EXPECT_EQ(perfHoverIndex(6, 5, 10, 111), 0u);  // within 4 pixels outside
  EXPECT_EQ(perfHoverIndex(5, 5, 10, 111), std::nullopt);
  EXPECT_EQ(perfHoverIndex(116, 5, 10, 111), std::nullopt);
  EXPECT_EQ(perfHoverIndex(50, 0, 10, 111), std::nullopt);
}

TEST(PerfChartMath, CsvOfValueAndReturnPoints) {
  std::vector<PerfChartPoint> value = {{makeDate(2024, 1, 2), 1234.5, 1000, true}};
  // The CSV starts with a UTF-8 byte order mark and ends lines with CRLF. Gain is value minus net
  // invested: 1234.5 - 1000 = 234.5.
  EXPECT_EQ(perfCsv(value, false, "SPY"),
            "\xEF\xBB\xBF"
            "Date,Market Value,Net Invested,Gain\r\n2024-01-02,1234.5,1000,234.5\r\n");
  std::vector<PerfChartPoint> returns = {{makeDate(2024, 1, 2), 0, 0, false},
                                         {makeDate(2024, 1, 3), -1.256, 2.5, true}};
  // In return mode the header names the benchmark, the cell is empty when the point has no second
  // value, and values round to two decimals (-1.256 gives -1.26).
  EXPECT_EQ(perfCsv(returns, true, "SPY"),
            "\xEF\xBB\xBF"
            "Date,Portfolio %,SPY %\r\n2024-01-02,0,\r\n2024-01-03,-1.26,2.5\r\n");
}
