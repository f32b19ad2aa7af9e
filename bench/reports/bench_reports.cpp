// Speed of the Gain / Loss report beside the position replay it rests on, and of the daily
// performance history.
#include "accounting/position_engine.h"
#include "history_generator.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "reports/performance.h"
#include "reports/report_builders.h"

#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace pv::bench {
namespace {

// One portfolio with the generated history, every symbol quoted.
struct ReportFixture {
  DataStore store;
  QuoteTable quotes;
  Node* portfolio = nullptr;

  ReportFixture(size_t transactions, size_t symbols) {
    portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Bench");
    HistoryShape shape;
    shape.transactions = transactions;
    shape.symbols = symbols;
    portfolio->transactions = generateHistory(shape);
    for (size_t s = 0; s < symbols; ++s) {
      Quote q;
      q.last = 50 + static_cast<double>(s % 100);
      quotes.set(symbolName(s), q);
      if (s % 3 == 0) store.setName(symbolName(s), "Company " + std::to_string(s));
    }
  }
};

ReportFixture& gainLossFixture() {
  static ReportFixture fixture(100000, 500);
  return fixture;
}

void BM_PositionReplay(benchmark::State& state) {
  const ReportFixture& f = gainLossFixture();
  for (auto _ : state) {
    PortfolioResult result = computeNode(*f.portfolio);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_PositionReplay)->Unit(benchmark::kMillisecond);

void BM_GainLossReport(benchmark::State& state) {
  const ReportFixture& f = gainLossFixture();
  size_t rows = 0;
  for (auto _ : state) {
    const Report report = buildGainLossReport(f.store, *f.portfolio, f.quotes, 0, 0, makeDate(2025, 6, 30));
    rows = report.rowCount();
    benchmark::DoNotOptimize(report);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_GainLossReport)->Unit(benchmark::kMillisecond);

// Every cell of the report written out, as Export CSV does: the cost a view that shows a
// screenful never pays.
void BM_GainLossReportCsv(benchmark::State& state) {
  const ReportFixture& f = gainLossFixture();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string csv = reportCsv(buildGainLossReport(f.store, *f.portfolio, f.quotes, 0, 0, makeDate(2025, 6, 30)));
    bytes = csv.size();
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GainLossReportCsv)->Unit(benchmark::kMillisecond);

// Every transaction of the history, as the report window lists them.
void BM_TransactionsReport(benchmark::State& state) {
  const ReportFixture& f = gainLossFixture();
  size_t rows = 0;
  for (auto _ : state) {
    const Report report = buildTransactionsReport(f.store, *f.portfolio, 0, 0);
    rows = report.rowCount();
    benchmark::DoNotOptimize(report);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TransactionsReport)->Unit(benchmark::kMillisecond);

// Twenty years of weekday closes for every symbol of the history.
PriceHistories dailyHistories(size_t symbols, DayNumber first, DayNumber last) {
  PriceHistories histories;
  for (size_t s = 0; s < symbols; ++s) {
    std::vector<PricePoint>& points = histories[symbolName(s)];
    for (DayNumber d = first; d <= last; ++d) {
      if ((d + 3) % 7 >= 5) continue;  // 1970-01-01 was a Thursday: skip Saturdays and Sundays
      const double close = 50 + 20 * std::sin(static_cast<double>(d + static_cast<DayNumber>(s) * 37) / 90.0);
      points.push_back({d, close, close});
    }
  }
  return histories;
}

void BM_PerformanceHistory(benchmark::State& state) {
  static ReportFixture f(10000, 50);
  const DayNumber first = firstTransactionDay(*f.portfolio);
  const DayNumber last = makeDate(2025, 1, 3);
  static const PriceHistories histories = dailyHistories(50, first, last);
  size_t points = 0;
  for (auto _ : state) {
    const PerfResult result = computePerformance(*f.portfolio, histories, first, last);
    points = result.points.size();
    benchmark::DoNotOptimize(result.points.data());
  }
  state.counters["days"] = static_cast<double>(points);
}
BENCHMARK(BM_PerformanceHistory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pv::bench

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
