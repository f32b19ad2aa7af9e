// Results are kept with their inputs: only what a change touched is computed again.
#include "chart/indicator_results.h"
#include "indicator_test_bars.h"

namespace pv {
namespace {

SharedQuoteSeries sampleSeries() {
  std::vector<double> closes;
  // The 300 closes are 100 plus 10 times a sine with a period of about 44 bars, so they both rise
  // and fall.
  for (int i = 0; i < 300; ++i) closes.push_back(100 + 10 * std::sin(i / 7.0));
  return std::make_shared<const QuoteSeries>(test::closesOf(closes));
}

constexpr std::uint64_t bit(IndicatorId id) { return indicatorBit(id); }

TEST(IndicatorResults, RecomputesOnlyWhatChanged) {
  const SharedQuoteSeries series = sampleSeries();
  IndicatorParams params = IndicatorParams::factory();
  const std::uint64_t enabled = bit(IndicatorId::sma1) | bit(IndicatorId::bollinger) | bit(IndicatorId::rsi);
  IndicatorResults results;
  // The return value is the mask of indicators computed in this call. A repeat with the same
  // series, mask and parameters computes none of them and returns 0.
  EXPECT_EQ(results.computeIndicators(series, enabled, params), enabled);
  EXPECT_EQ(results.computeIndicators(series, enabled, params), 0u);

  // Each step changes the parameters or the mask and gives the exact set of bits expected back.
  // Turning an indicator off computes nothing. A parameter that only another indicator or a
  // reference line uses computes nothing. Bits beyond the indicators are ignored.
  struct Step {
    const char* what;
    std::function<void(IndicatorParams&, std::uint64_t&)> change;
    std::uint64_t computed;
  } steps[] = {
      {"turn MACD on", [](IndicatorParams&, std::uint64_t& e) { e |= bit(IndicatorId::macd); }, bit(IndicatorId::macd)},
      {"turn RSI off", [](IndicatorParams&, std::uint64_t& e) { e &= ~bit(IndicatorId::rsi); }, 0},
      {"turn RSI on again", [](IndicatorParams&, std::uint64_t& e) { e |= bit(IndicatorId::rsi); }, bit(IndicatorId::rsi)},
      {"Bollinger period", [](IndicatorParams& p, std::uint64_t&) { p.set(IntParam::bbPeriod, 10); }, bit(IndicatorId::bollinger)},
      {"Bollinger multiple", [](IndicatorParams& p, std::uint64_t&) { p.set(RealParam::bbMult, 2.5); }, bit(IndicatorId::bollinger)},
      {"RSI reference line only", [](IndicatorParams& p, std::uint64_t&) { p.set(IntParam::rsiUpper, 80); }, 0},
      {"SMA 1 period", [](IndicatorParams& p, std::uint64_t&) { p.smaPeriods[0] = 5; }, bit(IndicatorId::sma1)},
      {"SMA 2 period while SMA 2 is off", [](IndicatorParams& p, std::uint64_t&) { p.smaPeriods[1] = 5; }, 0},
      {"bits above the 32 indicators", [](IndicatorParams&, std::uint64_t& e) { e |= std::uint64_t{1} << 40; }, 0},
  };
  // The mask and parameters carry over from step to step, so each step starts from the state the
  // previous one left.
  std::uint64_t mask = enabled;
  for (const Step& step : steps) {
    step.change(params, mask);
    EXPECT_EQ(results.computeIndicators(series, mask, params), step.computed) << step.what;
  }
  // SMA 2 was never enabled, so it has no result, even though its period changed.
  EXPECT_EQ(results.result(IndicatorId::sma2), nullptr);
  ASSERT_NE(results.result(IndicatorId::sma1), nullptr);
  // The kept SMA 1 line must match a direct SMA over the closes with the new period of 5.
  test::expectColumn(results.result(IndicatorId::sma1)->lines[0],
                     sma(priceColumns(*series).close, 5));

  // A new series object, even with equal bars, is computed afresh for every enabled indicator.
  const SharedQuoteSeries reloaded = std::make_shared<const QuoteSeries>(*series);
  // A new shared series counts as a change even when its bars are equal. The returned mask
  // excludes bit 40 because it is limited to kAllIndicators.
  EXPECT_EQ(results.computeIndicators(reloaded, mask, params), mask & kAllIndicators);
  EXPECT_EQ(results.barCount(), 300u);
}

TEST(IndicatorResults, PivotsFollowTheResolvedPeriod) {
  auto daily = std::make_shared<QuoteSeries>(*sampleSeries());
  IndicatorResults results;
  const IndicatorParams params = IndicatorParams::factory();
  results.computeIndicators(daily, bit(IndicatorId::pivots), params);
  // With the factory parameters, the sample series resolves pivots to a monthly period.
  EXPECT_EQ(results.pivotPeriod(), PivotPeriod::month);
  auto weekly = std::make_shared<QuoteSeries>(*daily);
  weekly->interval = "1wk";
  // Changing only the interval to weekly recomputes pivots, and the period resolves to a year.
  EXPECT_EQ(results.computeIndicators(weekly, bit(IndicatorId::pivots), params), bit(IndicatorId::pivots));
  EXPECT_EQ(results.pivotPeriod(), PivotPeriod::year);
}

TEST(IndicatorResults, NoSeriesGivesEmptyResults) {
  IndicatorResults results;
  // With no series, every indicator is reported as computed. Each one still has a result, with
  // empty lines and zero bars.
  EXPECT_EQ(results.computeIndicators(nullptr, kAllIndicators, IndicatorParams::factory()), kAllIndicators);
  EXPECT_EQ(results.barCount(), 0u);
  ASSERT_NE(results.result(IndicatorId::aroon), nullptr);
  EXPECT_TRUE(results.result(IndicatorId::aroon)->lines[0].empty());
}

}  // namespace
}  // namespace pv
