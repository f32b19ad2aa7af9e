/*
 * Builds small quote series for the indicator tests and checks computed columns against expected
 * values. seriesOf turns high, low, close and volume shapes into bars a fixed step apart, and
 * closesOf builds flat bars from closes alone. run passes a series through priceColumns into
 * computeIndicator. expectColumn compares the result element by element, with NaN meaning the
 * value must be missing.
 */
#pragma once
#include "chart/indicator_blocks.h"
#include "chart/indicator_columns.h"
#include "chart/indicator_result.h"
#include "model/quote_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pv::test {

// Marks an expected missing value. expectColumn tests it with isnan, because NaN never compares
// equal to anything, itself included.
constexpr double kNa = std::numeric_limits<double>::quiet_NaN();

struct BarShape {
  double high;
  double low;
  double close;
  std::int64_t volume = 0;
};

// Daily bars one day apart from 2024-01-02 (a Tuesday), opening at their close.
inline QuoteSeries seriesOf(const std::vector<BarShape>& shapes, std::int64_t step = 86400) {
  QuoteSeries series;
  series.interval = "1d";
  std::int64_t time = 1704153600;
  for (const BarShape& shape : shapes) {
    // The open takes the close, and so does the sixth field. Only high, low, close and volume
    // differ between shapes.
    series.bars.push_back({time, shape.close, shape.high, shape.low, shape.close, shape.close, shape.volume});
    time += step;
  }
  return series;
}

// Bars whose high, low and close are all the given closes.
inline QuoteSeries closesOf(const std::vector<double>& closes) {
  std::vector<BarShape> shapes;
  for (double c : closes) shapes.push_back({c, c, c, 1000});
  return seriesOf(shapes);
}

inline IndicatorResult run(IndicatorId id, const QuoteSeries& series, const IndicatorParams& params,
                           PivotPeriod pivotPeriod = PivotPeriod::month) {
  return computeIndicator(id, priceColumns(series), params, pivotPeriod);
}

inline void expectColumn(const Column& actual, const std::vector<double>& expected, double tolerance = 1e-9) {
  // ASSERT_EQ leaves the helper on a size mismatch, before any out-of-range index is read.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A NaN expectation demands a missing value. Any other expectation must lie within the
    // tolerance, which also fails if the actual value is NaN.
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(actual[i])) << "index " << i << " is " << actual[i] << ", expected missing";
    else
      EXPECT_NEAR(actual[i], expected[i], tolerance) << "index " << i;
  }
}

}  // namespace pv::test
