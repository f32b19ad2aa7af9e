// Loading and saving a 100,000-transaction portfolio file, next to the JSON library's own
// parse and dump of the same text in the same run.
#include "model/datastore.h"

#include "benchmark_main.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>

namespace {

// Twenty portfolios each get `transactions / 20` entries: 5,000 each for 100,000. The fixed seed
// 42 makes the file the same on every run.
std::string generatedFile(int transactions) {
  pv::DataStore store;
  std::mt19937 random(42);
  const pv::DayNumber first = pv::makeDate(2000, 1, 3);
  for (int p = 0; p < 20; ++p) {
    pv::Node* portfolio = store.addNode(store.portfolios(), pv::NodeKind::portfolio, "Portfolio " + std::to_string(p));
    for (int i = 0; i < transactions / 20; ++i) {
      pv::Transaction t;
      // Every fifth is a sell, and the remaining entries with i % 7 == 3 are dividends. For
      // example, i = 3 is a dividend, while i = 24 is a sell even though 24 % 7 == 3.
      t.type = i % 5 == 4 ? pv::TransactionType::sell : i % 7 == 3 ? pv::TransactionType::dividend : pv::TransactionType::buy;
      // Dates fall within 9,000 days from 2000-01-03.
      t.date = first + static_cast<pv::DayNumber>(random() % 9000);
      t.symbol = "SYM" + std::to_string(random() % 500);
      if (t.type == pv::TransactionType::dividend) {
        // Dividends carry only an amount, from 0 to 999.99. The other entries carry 1 to 300
        // shares, a price from 0 to 499.9999, and a 4.95 fee on every third entry.
        t.amount = 0.01 * static_cast<double>(random() % 100000);
      } else {
        t.shares = 1 + random() % 300;
        t.price = 0.0001 * static_cast<double>(random() % 5000000);
        t.fees = i % 3 == 0 ? 4.95 : 0;
      }
      if (i % 50 == 0) t.note = "Imported from broker statement";
      store.addTransaction(*portfolio, t);
    }
  }
  return store.toJson();
}

const std::string& fileText() {
  static const std::string text = generatedFile(100000);
  return text;
}

void setBytes(benchmark::State& state) {
  // Every benchmark reports against the same file size, so the library's and the store's rates can
  // be compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fileText().size()));
  state.counters["MB"] = static_cast<double>(fileText().size()) / 1e6;
}

void BM_JsonLibraryParseAndDump(benchmark::State& state) {
  for (auto _ : state) {
    const auto document = nlohmann::json::parse(fileText());
    // Dumped with one tab per level of indent.
    benchmark::DoNotOptimize(document.dump(1, '\t'));
  }
  setBytes(state);
}

void BM_StoreLoadAndSave(benchmark::State& state) {
  for (auto _ : state) {
    pv::DataStore store;
    if (!store.loadFromBytes(fileText()).ok()) state.SkipWithError("load failed");
    const std::string text = store.toJson();
    // Only the lengths of the saved and original text are compared; a different size marks the run
    // as failed.
    if (text.size() != fileText().size()) state.SkipWithError("round trip differs");
    benchmark::DoNotOptimize(text);
  }
  setBytes(state);
}

void BM_JsonLibraryParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(fileText()));
  setBytes(state);
}

void BM_StoreLoad(benchmark::State& state) {
  for (auto _ : state) {
    pv::DataStore store;
    benchmark::DoNotOptimize(store.loadFromBytes(fileText()).ok());
  }
  setBytes(state);
}

void BM_StoreSave(benchmark::State& state) {
  pv::DataStore store;
  // Loaded once before timing, so the loop measures only `toJson`.
  store.loadFromBytes(fileText());
  for (auto _ : state) benchmark::DoNotOptimize(store.toJson());
  setBytes(state);
}

}  // namespace

BENCHMARK(BM_JsonLibraryParseAndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoadAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLibraryParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
