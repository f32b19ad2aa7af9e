// The indicators on 100,000 daily bars, each beside the reference library's time for the same
// indicator when a TA-Lib build was given (PENNYVALE_TALIB_DIR), then all 32 at once and the
// cost of toggling one indicator on an unchanged series.
#include "benchmark_main.h"
#include "chart/indicator_columns.h"
#include "chart/indicator_results.h"
#include "random_walk_bars.h"

#include <benchmark/benchmark.h>

#ifdef PENNYVALE_HAVE_TALIB
#include <ta_libc.h>
#endif

#include <memory>
#include <string>

namespace {

// The number of bars in the shared series. `runReference` also uses it to find its last index, and
// `taLib` uses it to size the output arrays.
constexpr std::size_t kBars = 100000;

// Built on the first call and kept as a function-local static, so generating the random walk is
// never timed. Every call returns the same pointer, so `computeIndicators` sees one unchanged
// series object across iterations.
const std::shared_ptr<const pv::QuoteSeries>& series() {
  static const auto bars = std::make_shared<const pv::QuoteSeries>(pv::test::randomWalkBars(kBars));
  return bars;
}

// Built once from the shared series and reused by the single-indicator runs and the reference
// runs. `oursAll32` does not use these columns: it passes the series to `computeIndicators`
// instead.
const pv::PriceColumns& columns() {
  static const pv::PriceColumns built = pv::priceColumns(*series());
  return built;
}

// Starts from the factory parameters and sets the first SMA and EMA periods to 20, the period the
// reference runs use for SMA and EMA. The other indicators keep their factory parameters.
void ours(benchmark::State& state, pv::IndicatorId id) {
  pv::IndicatorParams params = pv::IndicatorParams::factory();
  params.smaPeriods[0] = 20;
  params.emaPeriods[0] = 20;
  for (auto _ : state) {
    pv::IndicatorResult result = pv::computeIndicator(id, columns(), params, pv::PivotPeriod::month);
    // `front()` requires every measured indicator to return at least one line. Keeping that line's
    // data pointer stops the computation from being optimised away.
    benchmark::DoNotOptimize(result.lines.front().data());
  }
}
BENCHMARK_CAPTURE(ours, Sma20, pv::IndicatorId::sma1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, Ema20, pv::IndicatorId::ema1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, Rsi14, pv::IndicatorId::rsi)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, Macd12_26_9, pv::IndicatorId::macd)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, Bollinger20_2, pv::IndicatorId::bollinger)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ours, Atr14, pv::IndicatorId::atr)->Unit(benchmark::kMicrosecond);

// Each of the 32 alone, with its default parameters, to see where the time of all 32 goes.
void oneWithDefaults(benchmark::State& state) {
  // The range argument is cast straight to an id. This relies on the ids running from 0 to
  // `kIndicatorCount - 1`.
  const auto id = static_cast<pv::IndicatorId>(state.range(0));
  const pv::IndicatorParams params = pv::IndicatorParams::factory();
  for (auto _ : state) {
    pv::IndicatorResult result = pv::computeIndicator(id, columns(), params, pv::PivotPeriod::month);
    benchmark::DoNotOptimize(result.lines.front().data());
  }
  // Set after the loop so the output names each run by the indicator's key rather than its bare
  // index.
  state.SetLabel(std::string(pv::indicatorKey(id)));
}
// `DenseRange` includes both ends, so this registers exactly `kIndicatorCount` runs, one per id.
BENCHMARK(oneWithDefaults)->DenseRange(0, pv::kIndicatorCount - 1)->Unit(benchmark::kMicrosecond);

// Every indicator from a new series, as after a download: the columns are built too.
void oursAll32(benchmark::State& state) {
  const pv::IndicatorParams params = pv::IndicatorParams::factory();
  for (auto _ : state) {
    // A fresh results object each iteration, so nothing computed in an earlier pass can be reused.
    pv::IndicatorResults results;
    benchmark::DoNotOptimize(results.computeIndicators(series(), pv::kAllIndicators, params));
  }
}
BENCHMARK(oursAll32)->Unit(benchmark::kMicrosecond);

// All 32 computed once; then one indicator is turned on and off in turn.
void oursToggleOne(benchmark::State& state) {
  const pv::IndicatorParams params = pv::IndicatorParams::factory();
  pv::IndicatorResults results;
  // Everything is computed once before timing, so the loop measures only the work that changes
  // when the requested set changes.
  results.computeIndicators(series(), pv::kAllIndicators, params);
  // The full mask with only Aroon's bit cleared.
  const std::uint64_t without = pv::kAllIndicators & ~pv::indicatorBit(pv::IndicatorId::aroon);
  std::uint64_t computed = 0;
  bool on = false;
  for (auto _ : state) {
    // Flipping first makes iteration 1 request everything; all of it is already present from the
    // setup. Iteration 2 drops Aroon, and iteration 3 requests it back, so Aroon is recomputed.
    // The requests alternate like this from then on.
    on = !on;
    computed |= results.computeIndicators(series(), on ? pv::kAllIndicators : without, params);
  }
  // Every mask returned by the toggling loop is ORed in here. Any bit other than Aroon's fails the
  // run.
  if ((computed & ~pv::indicatorBit(pv::IndicatorId::aroon)) != 0) state.SkipWithError("toggling computed more than Aroon");
  // Counts the set bits of the accumulated mask: 1 once Aroon has been recomputed at least once, 0
  // if the run stopped after a single iteration.
  state.counters["indicatorsComputed"] = static_cast<double>(__builtin_popcountll(computed));
}
BENCHMARK(oursToggleOne)->Unit(benchmark::kMicrosecond);

#ifdef PENNYVALE_HAVE_TALIB
// `allSix` runs the six calls one after another into the same buffers.
enum class Reference { sma, ema, rsi, macd, bollinger, atr, allSix };

void runReference(Reference which, std::vector<double> (&out)[3]) {
  const pv::PriceColumns& b = columns();
  // TA-Lib takes an inclusive start and end index, so 0 to `kBars - 1` covers every bar.
  const int end = static_cast<int>(kBars) - 1;
  // Both are outputs that each TA-Lib call overwrites; nothing reads them here.
  int begin = 0;
  int count = 0;
  const bool all = which == Reference::allSix;
  // Every output array holds `kBars` values, at least as many as any call can write over this
  // index range.
  if (all || which == Reference::sma) TA_SMA(0, end, b.close.data(), 20, &begin, &count, out[0].data());
  if (all || which == Reference::ema) TA_EMA(0, end, b.close.data(), 20, &begin, &count, out[0].data());
  if (all || which == Reference::rsi) TA_RSI(0, end, b.close.data(), 14, &begin, &count, out[0].data());
  if (all || which == Reference::macd)
    TA_MACD(0, end, b.close.data(), 12, 26, 9, &begin, &count, out[0].data(), out[1].data(), out[2].data());
  if (all || which == Reference::bollinger)
    TA_BBANDS(0, end, b.close.data(), 20, 2, 2, TA_MAType_SMA, &begin, &count, out[0].data(), out[1].data(), out[2].data());
  if (all || which == Reference::atr)
    TA_ATR(0, end, b.high.data(), b.low.data(), b.close.data(), 14, &begin, &count, out[0].data());
}

// The reference writes into arrays it is given; allocating them is timed too, as ours allocates.
void taLib(benchmark::State& state, Reference which) {
  // Called once per benchmark run, before any TA function and outside the timed loop.
  TA_Initialize();
  for (auto _ : state) {
    // Three zero-filled arrays of `kBars` each are made every iteration, even for functions that
    // write only one of them.
    std::vector<double> out[3] = {std::vector<double>(kBars), std::vector<double>(kBars), std::vector<double>(kBars)};
    runReference(which, out);
    benchmark::DoNotOptimize(out[0].data());
  }
}
BENCHMARK_CAPTURE(taLib, Sma20, Reference::sma)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, Ema20, Reference::ema)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, Rsi14, Reference::rsi)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, Macd12_26_9, Reference::macd)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, Bollinger20_2, Reference::bollinger)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, Atr14, Reference::atr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(taLib, AllSix, Reference::allSix)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

// Registration happens through the macros above; `main` only hands the command line to the shared
// runner.
int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
