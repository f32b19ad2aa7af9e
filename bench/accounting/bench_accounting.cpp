// Speed of the position engine and of the list rows built on it.
#include "accounting/holding_rows.h"
#include "accounting/position_engine.h"
#include "history_generator.h"
#include "model/datastore.h"
#include "model/quote.h"

#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace pv::bench {
namespace {

// Builds each (transaction count, lot method) portfolio once and keeps it in a function-local
// static map for the rest of the process. Repeated runs with the same arguments then time only
// computePortfolio and not history generation. The returned reference stays valid because the map
// owns every Node and never erases one.
const Node& portfolioOf(size_t transactions, LotMethod method) {
  static std::map<std::pair<size_t, LotMethod>, std::unique_ptr<Node>> cache;
  // operator[] inserts an empty pointer on the first request for a key, and the check below fills
  // it.
  auto& node = cache[{transactions, method}];
  if (!node) {
    node = std::make_unique<Node>();
    node->id = 10;
    node->kind = NodeKind::portfolio;
    node->lotMethod = method;
    HistoryShape shape;
    shape.transactions = transactions;
    node->transactions = generateHistory(shape);
  }
  return *node;
}

void BM_ComputePortfolio(benchmark::State& state) {
  // range(1) is cast straight to LotMethod, so the ArgsProduct values 0 to 3 must match the enum's
  // first four values.
  const Node& node = portfolioOf(static_cast<size_t>(state.range(0)), static_cast<LotMethod>(state.range(1)));
  size_t pieces = 0;
  for (auto _ : state) {
    PortfolioResult result = computePortfolio(node);
    // Only the last iteration's count is kept; it is reported below so that runs with different
    // lot methods can be compared by how many realized pieces they produce.
    pieces = result.realized.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["realized"] = static_cast<double>(pieces);
  // Items are transactions, so the reported rate is transactions per second: 100 iterations at
  // 100000 count as 10,000,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputePortfolio)
    ->ArgNames({"txns", "method"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// A group of 20 portfolios sharing 1,000 symbols, every symbol quoted and its lots expanded.
struct RowsFixture {
  DataStore store;
  QuoteTable quotes;
  Node* group = nullptr;
  RowOptions options;

  RowsFixture() {
    group = store.addNode(store.portfolios(), NodeKind::group, "Family");
    for (size_t p = 0; p < 20; ++p) {
      Node* portfolio = store.addNode(*group, NodeKind::portfolio, std::to_string(p));
      portfolio->trackCash = p % 2 == 0;
      HistoryShape shape;
      shape.transactions = 5000;
      shape.symbols = 1000;
      shape.seed = p + 1;
      // Distinct seeds give each portfolio its own history. The id bases keep ids unique across
      // the group: portfolio 0 starts at 1,000,000 and portfolio 1 at 2,000,000, which leaves room
      // for 5,000 ids each.
      shape.firstId = static_cast<std::int64_t>(1000000 * (p + 1));
      portfolio->transactions = generateHistory(shape);
      // Every seventh symbol (0, 7, …, 994, which is 143 symbols) gets a category from "0" to
      // "10".
      for (size_t s = 0; s < 1000; s += 7) portfolio->categories[symbolName(s)] = std::to_string(s % 11);
    }
    for (size_t s = 0; s < 1000; ++s) {
      Quote q;
      // The last price runs from 50 to 149 with the symbol index modulo 100.
      q.last = 50 + static_cast<double>(s % 100);
      q.change = 0.5;
      q.changePercent = 1;
      quotes.set(symbolName(s), q);
      // Every symbol is expanded, so the rows include the lots of every holding.
      options.expanded.insert(symbolName(s));
    }
    options.showClosed = true;
  }
};

void BM_BuildRows(benchmark::State& state) {
  // Static, so the 100,000 transactions are generated once, outside every timed loop.
  static RowsFixture fixture;
  size_t rows = 0;
  for (auto _ : state) {
    const auto list = buildRows(fixture.store, *fixture.group, fixture.quotes, fixture.options);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pv::bench

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
