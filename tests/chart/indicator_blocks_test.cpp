// The building blocks on short columns whose results were worked out by hand.
#include "indicator_test_bars.h"

#include <functional>
#include <string>

namespace pv {
namespace {

using test::kNa;

// One hand-worked case pairs the block under test with its input and expected output. kNa marks
// positions that have no value.
struct BlockCase {
  std::string name;
  std::function<Column(ColumnView)> block;
  std::vector<double> input;
  std::vector<double> expected;
};

class BuildingBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BuildingBlock, GivesTheHandComputedColumn) {
  const BlockCase& c = GetParam();
  test::expectColumn(c.block(c.input), c.expected);
}

// This binds the period so that every SMA case has the same callable shape as the other blocks.
auto smaOf(int n) { return [n](ColumnView v) { return sma(v, n); }; }

// Worked values: for SMA(3) with a gap at index 2, the windows ending at 3 and 4 contain the gap,
// so the first value is (4+5+6)/3=5. EMA(3) seeds with the mean of the first three present values,
// 1, 2 and 3, giving 2 at index 3. With a weight of 0.5 the next value is 3, and the trailing gap
// repeats it. RMA(3) seeds at 6, then (6*2+12)/3=8. WMA(3) weights 1, 2, 3 over 6: 1+4+9=14, so
// 14/6.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingBlock,
    ::testing::Values(
        BlockCase{"SmaRestartsAfterAGap", smaOf(3), {1, 2, kNa, 4, 5, 6}, {kNa, kNa, kNa, kNa, kNa, 5}},
        BlockCase{"SmaSlides", smaOf(2), {1, 2, 3, 7}, {kNa, 1.5, 2.5, 5}},
        BlockCase{"SmaPeriodBelowOne", smaOf(0), {1, 2}, {kNa, kNa}},
        BlockCase{"SmaPeriodLongerThanSeries", smaOf(5), {1, 2}, {kNa, kNa}},
        BlockCase{"RollingSum", [](ColumnView v) { return rollingSum(v, 2); }, {1, 2, 3}, {kNa, 3, 5}},
        BlockCase{"EmaSeedSpansAGapAndAGapAfterRepeats", [](ColumnView v) { return ema(v, 3); },
                  {1, 2, kNa, 3, 4, kNa}, {kNa, kNa, kNa, 2, 3, 3}},
        BlockCase{"RmaIsWildersSmoothing", [](ColumnView v) { return rma(v, 3); }, {3, 6, 9, 12}, {kNa, kNa, 6, 8}},
        BlockCase{"EmaPeriodBelowOne", [](ColumnView v) { return ema(v, -4); }, {1, 2}, {kNa, kNa}},
        BlockCase{"WmaWeighsTheNewestMost", [](ColumnView v) { return wma(v, 3); }, {1, 2, 3, 4},
                  {kNa, kNa, 14.0 / 6, 20.0 / 6}},
        BlockCase{"WmaRestartsAfterAGap", [](ColumnView v) { return wma(v, 3); }, {1, 2, 3, kNa, 4, 5, 6},
                  {kNa, kNa, 14.0 / 6, kNa, kNa, kNa, 32.0 / 6}},
        BlockCase{"HighestNeedsAFullWindowWithoutGaps", [](ColumnView v) { return highest(v, 3); },
                  {1, 5, 2, kNa, 3, 4, 6}, {kNa, kNa, 5, kNa, kNa, kNa, 6}},
        BlockCase{"LowestSlides", [](ColumnView v) { return lowest(v, 2); }, {3, 1, 2, 4}, {kNa, 1, 1, 2}}),
    [](const auto& row) { return row.param.name; });

// In window 0..2 of {5,1,5,0}, the value 5 appears at indices 0 and 2, so index 2 is expected.
// Window 1..3 keeps 2 as well. For the lows {1,1,2}, index 1 is expected.
TEST(BuildingBlock, ExtremeIndexPrefersTheLaterOfEqualValues) {
  const std::vector<double> values = {5, 1, 5, 0};
  EXPECT_EQ(highestIndex(values, 3)[2], 2);
  EXPECT_EQ(highestIndex(values, 3)[3], 2);
  EXPECT_EQ(lowestIndex(std::vector<double>{1, 1, 2}, 3)[2], 1);
}

// The window extremes work by blocks of the period; a direct scan of every window is the yardstick
// across block edges, gaps and periods longer than the series. The second column is mostly ties,
// where the position must be the later of equal values whichever blocks they stand in.
TEST(BuildingBlock, WindowExtremesEqualADirectScan) {
  std::vector<double> smooth;
  std::vector<double> steps;
  // Both columns hold 97 values, with gaps at fixed strides. The steps column repeats few values,
  // so it is mostly ties.
  for (int i = 0; i < 97; ++i) {
    smooth.push_back(i % 11 == 5 ? kNa : std::sin(i * 1.7) * 10 + (i % 4));
    steps.push_back(i % 23 == 9 ? kNa : (i * 7) % 5 - (i / 30));
  }
  for (const std::vector<double>& values : {smooth, steps}) {
    // Periods 96, 97 and 98 straddle the series length of 97, so the series has one full window,
    // exactly one, or none.
    for (int n : {1, 2, 3, 7, 10, 96, 97, 98}) {
      const Column high = highest(values, n);
      const Column low = lowest(values, n);
      const auto highAt = highestIndex(values, n);
      const auto lowAt = lowestIndex(values, n);
      for (std::size_t i = 0; i < values.size(); ++i) {
        std::ptrdiff_t most = kNoIndex;
        std::ptrdiff_t least = kNoIndex;
        // A window counts only when it fits entirely before index i. Otherwise nothing is scanned
        // and the expected values are kNa and kNoIndex.
        bool complete = i + 1 >= static_cast<std::size_t>(n);
        // The scan stops at the first gap and marks the window incomplete. Using >= and <= lets a
        // later equal value replace the earlier one, which is the tie rule under test.
        for (std::size_t j = complete ? i + 1 - n : 0; complete && j <= i; ++j) {
          complete = !std::isnan(values[j]);
          if (most == kNoIndex || values[j] >= values[most]) most = static_cast<std::ptrdiff_t>(j);
          if (least == kNoIndex || values[j] <= values[least]) least = static_cast<std::ptrdiff_t>(j);
        }
        SCOPED_TRACE(testing::Message() << "n " << n << " index " << i);
        // The single values are wrapped as columns so that expectColumn does the comparison,
        // including its treatment of missing values.
        test::expectColumn({high[i]}, {complete ? values[most] : kNa});
        test::expectColumn({low[i]}, {complete ? values[least] : kNa});
        EXPECT_EQ(highAt[i], complete ? most : kNoIndex);
        EXPECT_EQ(lowAt[i], complete ? least : kNoIndex);
      }
    }
  }
}

TEST(BuildingBlock, TrueRangeReachesBackToThePreviousClose) {
  // Bar 0 has no previous close; bar 2 gaps down, bar 3 gaps up.
  const std::vector<double> high = {10, 12, 11, 15};
  const std::vector<double> low = {8, 9, 7, 14};
  const std::vector<double> close = {9, 11, 8, 14.5};
  // Bar 0 uses high minus low, 2. Bar 1 gives max(3, |12-9|, |9-9|)=3. Bar 2 gives max(4, |11-11|,
  // |7-11|)=4. Bar 3 gives max(1, |15-8|, |14-8|)=7.
  test::expectColumn(trueRange(high, low, close), {2, 3, 4, 7});
  // A missing close at bar 1 leaves bar 1's own range at 3. It removes bar 2's range, because bar
  // 2 needs that close as its previous close.
  test::expectColumn(trueRange(high, low, std::vector<double>{9, kNa, 8, 14.5}), {2, 3, kNa, 7});
  // The typical price is (high+low+close)/3. For bar 0 that is (10+8+9)/3=9.
  test::expectColumn(typicalPrice(high, low, close), {9, 32.0 / 3, 26.0 / 3, 43.5 / 3});
}

}  // namespace
}  // namespace pv
