// Reading a full batch reply of each feed, and loading and saving a large quote cache.
#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "net/quote_cache.h"
#include "net/quote_replies.h"

namespace {

// Writes i + 1 in base 26, least significant digit first, with A for 0. Distinct i give distinct
// names: i = 0 gives "B" and i = 25 gives "AB".
std::string symbolName(int i) {
  std::string s;
  for (int n = i + 1; n > 0; n /= 26) s += static_cast<char>('A' + n % 26);
  return s;
}

// A reply shaped like the batch quote service's, with the members it sends beside the ones read.
std::string realTime1Reply(int count) {
  // One object keyed by symbol. Each entry repeats the symbol, sends Open as a string while the
  // other prices are numbers, and carries extra members such as Exchange.
  std::ostringstream body;
  body << "{";
  for (int i = 0; i < count; ++i) {
    const std::string symbol = symbolName(i);
    // Each symbol gets its own prices: last 100.25 + i, previous close 99 + i, low 98 + i.
    const double price = 100.25 + i;
    body << (i ? "," : "") << '"' << symbol << R"(":{"Outcome":"Success","Identifier":")" << symbol
         << R"(","Type":"stock","Last":)" << price << R"(,"PreviousClose":)" << 99 + i << R"(,"Open":")" << price
         << R"(","High":)" << price << R"(,"Low":)" << 98 + i << R"(,"Volume":)" << 1000000 + i * 17
         << R"(,"Change":1.25,"PercentChange":1.2626,"Bid":)" << price << R"(,"Ask":)" << price
         << R"(,"LastTradeTime":"2026-12-11T20:59:59Z","Exchange":"NASDAQ"})";
  }
  body << "}";
  return body.str();
}

std::string realTime2Reply(int count) {
  std::ostringstream body;
  // A status member beside a data array. Each entry's name is the symbol with a leading `$`.
  body << R"({"status":200,"data":[)";
  for (int i = 0; i < count; ++i)
    body << (i ? "," : "") << R"({"name":"$)" << symbolName(i) << R"(","price":)" << 100.25 + i
         << R"(,"chg":-1.5,"change":-1.48,"volume":)" << 2000000 + i << R"(,"ext":"post"})";
  body << "]}";
  return body.str();
}

// Every quote has open, high, low and volume marked present. Prices and times rise by one per
// symbol.
pv::QuoteTable cacheTable(int count) {
  pv::QuoteTable table;
  for (int i = 0; i < count; ++i) {
    pv::Quote q;
    q.last = 100.25 + i;
    q.change = -1.5;
    q.changePercent = -1.4732965009208103;
    q.open = q.high = q.low = q.last;
    q.volume = 1234567 + i;
    q.hasOpen = q.hasHigh = q.hasLow = q.hasVolume = true;
    q.time = 1765400000 + i;
    table.set(symbolName(i), q);
  }
  return table;
}

void parseRealTime1Batch(benchmark::State& state) {
  // 99 symbols in one reply.
  const std::string body = realTime1Reply(99);
  for (auto _ : state) {
    // A fresh table each iteration, so every parse fills an empty table.
    pv::QuoteTable quotes;
    benchmark::DoNotOptimize(pv::parseRealTime1Reply(body, 1765400000, quotes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(parseRealTime1Batch)->Unit(benchmark::kMicrosecond);

void parseRealTime2Batch(benchmark::State& state) {
  const std::string body = realTime2Reply(99);
  for (auto _ : state) {
    pv::QuoteTable quotes;
    benchmark::DoNotOptimize(pv::parseRealTime2Reply(body, 1765400000, quotes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(parseRealTime2Batch)->Unit(benchmark::kMicrosecond);

void loadQuoteCache5000(benchmark::State& state) {
  // The text comes from `quoteCacheText` over the same kind of table, so the load reads what a
  // save writes.
  const std::string text = pv::quoteCacheText(cacheTable(5000));
  for (auto _ : state) {
    pv::QuoteTable quotes;
    pv::readQuoteCache(text, quotes);
    benchmark::DoNotOptimize(quotes.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(loadQuoteCache5000)->Unit(benchmark::kMillisecond);

void saveQuoteCache5000(benchmark::State& state) {
  const pv::QuoteTable table = cacheTable(5000);
  // The same temporary file is overwritten each iteration and removed after the run.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "pennyvale-bench-lastquotes.json";
  for (auto _ : state) benchmark::DoNotOptimize(pv::saveQuoteCache(path, table).ok());
  std::filesystem::remove(path);
}
BENCHMARK(saveQuoteCache5000)->Unit(benchmark::kMillisecond);

void quoteCacheText5000(benchmark::State& state) {
  const pv::QuoteTable table = cacheTable(5000);
  // Builds only the text in memory, set beside `saveQuoteCache5000` so the cost of writing the
  // file can be seen.
  for (auto _ : state) benchmark::DoNotOptimize(pv::quoteCacheText(table).size());
}
BENCHMARK(quoteCacheText5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
