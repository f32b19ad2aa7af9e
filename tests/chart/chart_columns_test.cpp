/*
 * Tests columnLine, which turns a range of bar values into line points over pixel columns: it
 * thins dense bars without dropping any column's highs or lows, places wide bars one point each,
 * and carries NaN gaps through as NaN points.
 */
#include "chart/chart_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

TEST(ChartColumnsTest, DenseBarsKeepEveryColumnsExtremes) {
  std::vector<double> values(20000, 10.0);
  values[12345] = 99;  // one spike among 20,000 bars on a 500 px plot
  values[777] = -5;
  std::vector<LinePoint> points;
  columnLine(values, 0, values.size(), 0, 500.0 / 20000, points);
  // 20,000 bars at 0.025 px each span at most 501 columns, and the bound allows four points per
  // column.
  EXPECT_LE(points.size(), 4u * 501u);
  const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](const LinePoint& a, const LinePoint& b) { return a.v < b.v; });
  EXPECT_EQ(high->v, 99);
  EXPECT_EQ(low->v, -5);
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; }));
}

TEST(ChartColumnsTest, WideBarsAndGaps) {
  const double nan = std::nan("");
  const std::vector<double> values = {1, 2, nan, 4, 5};
  std::vector<LinePoint> points;
  // Starting at index 1, three bars 10 px wide from x 100 give one point each at the bar's centre:
  // 100 + 10/2 = 105, with the NaN bar kept as a NaN point.
  columnLine(values, 1, 3, 100, 10, points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 105);
  EXPECT_TRUE(std::isnan(points[1].v));
  columnLine(values, 0, 5, 0, 0.1, points);  // all in one column, broken by the gap
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const LinePoint& p) { return std::isnan(p.v); }));
  // A start past the end yields no points and clears what the vector held before.
  columnLine(values, 9, 3, 0, 1, points);
  EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace pv
