// Reading a 100,000-bar daily chart reply beside two reference readers, writing and reading its
// cache file, and a chart answered from the loader's memory. Every price our reader gives is
// checked against std::from_chars of the same text before anything is timed.
#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "chart/chart_cache.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "chart/yahoo_chart.h"
#include "model/queued_ui_dispatcher.h"
#include "net/http_client.h"

#ifdef PENNYVALE_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

// 100,000 bars one day apart; kNow is the current time handed to every reader call.
constexpr int kBars = 100000;
constexpr std::int64_t kNow = 1718000000;

// Keeps the exact number texts of each column, so any reader's values can be checked against
// std::from_chars of the same text.
struct Reply {
  std::string body;
  std::vector<std::string> columns[5];  // open, high, low, close, adjclose: the number texts
};

// Prices as the service sends them: single-precision values written out as doubles
// (187.14999389648438), with some short ones between.
std::string priceText(std::mt19937_64& random, double around) {
  // The price is drawn within 2% of the level around it.
  std::uniform_real_distribution<double> move(-0.02, 0.02);
  const double value = around * (1 + move(random));
  char digits[32];
  // One price in eight is rounded to cents, giving short text. The others pass through float, so
  // to_chars writes the double nearest that float, with its long tail of digits.
  const bool shortOne = random() % 8 == 0;
  const auto end = shortOne ? std::to_chars(digits, digits + sizeof digits, std::round(value * 100) / 100).ptr
                            : std::to_chars(digits, digits + sizeof digits, static_cast<double>(static_cast<float>(value))).ptr;
  return std::string(digits, end);
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out = "[";
  // A comma goes before every element but the first.
  for (size_t i = 0; i < texts.size(); ++i) (out += i ? "," : "") += texts[i];
  return out + "]";
}

// Built once on first use. Both the body and the column texts come from the same draws, so they
// always agree.
const Reply& reply() {
  static const Reply made = [] {
    Reply r;
    std::mt19937_64 random(7);
    std::string times = "[", volumes = "[";
    double level = 100;
    for (int i = 0; i < kBars; ++i) {
      // The bounds are asymmetric, so the level drifts slightly upward over the series.
      level *= 1 + std::uniform_real_distribution<double>(-0.01, 0.0101)(random);
      // The five columns are drawn independently around one level, so a bar's high need not be
      // above its open, close or low.
      for (auto& column : r.columns) column.push_back(priceText(random, level));
      (times += i ? "," : "") += std::to_string(345479400 + i * 86400LL);
      (volumes += i ? "," : "") += std::to_string(1000000 + random() % 90000000);
    }
    // The arrays appear in the order timestamp, open, high, low, close, volume, adjclose, which
    // the simdjson reader below follows.
    r.body = R"({"chart":{"result":[{"meta":{"currency":"USD","symbol":"AAPL","exchangeName":"NMS",)"
             R"("fullExchangeName":"NasdaqGS","instrumentType":"EQUITY","regularMarketTime":1717790400,)"
             R"("gmtoffset":-14400,"timezone":"EDT","regularMarketPrice":196.89,"previousClose":194.48,)"
             R"("longName":"Apple Inc.","dataGranularity":"1d","range":""},"timestamp":)" +
             times + R"(],"indicators":{"quote":[{"open":)" + joined(r.columns[0]) + R"(,"high":)" +
             joined(r.columns[1]) + R"(,"low":)" + joined(r.columns[2]) + R"(,"close":)" + joined(r.columns[3]) +
             R"(,"volume":)" + volumes + R"(]}],"adjclose":[{"adjclose":)" + joined(r.columns[4]) + "}]}}],\"error\":null}}";
    return r;
  }();
  return made;
}

// If the text does not parse, from_chars leaves value at 0.
double exact(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Compares bits rather than values, so 0.0 and -0.0 differ and a NaN equals an identical NaN.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Prices that differ from std::from_chars of their text; -1 when the bars do not line up.
long long pricesOffBy(const pv::QuoteSeries& series) {
  const Reply& r = reply();
  if (series.bars.size() != static_cast<size_t>(kBars)) return -1;
  long long off = 0;
  for (int i = 0; i < kBars; ++i) {
    const pv::Bar& b = series.bars[static_cast<size_t>(i)];
    const double values[5] = {b.open, b.high, b.low, b.close, b.adjClose};
    for (int c = 0; c < 5; ++c) {
      const double expected = exact(r.columns[c][static_cast<size_t>(i)]);
      // High and low may be widened to hold the open and close; only an exact reading passes.
      const bool widened = (c == 1 && same(values[c], std::max({expected, b.open, b.close}))) ||
                           (c == 2 && same(values[c], std::min({expected, b.open, b.close})));
      if (!same(values[c], expected) && !widened) ++off;
    }
  }
  return off;
}

void BM_ReplyOurReader(benchmark::State& state) {
  const std::string& body = reply().body;
  pv::QuoteSeries series;
  // Correctness is checked once, outside the timed loop, and a mismatch skips the benchmark
  // instead of timing a wrong reader.
  if (!pv::ParseYahooChart(body, kNow, series).ok() || pricesOffBy(series) != 0) {
    state.SkipWithError("prices differ from std::from_chars");
    return;
  }
  for (auto _ : state) {
    pv::QuoteSeries parsed;
    pv::ParseYahooChart(body, kNow, parsed);
    benchmark::DoNotOptimize(parsed.bars.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["MB"] = static_cast<double>(body.size()) / 1e6;
}
BENCHMARK(BM_ReplyOurReader)->Unit(benchmark::kMillisecond);

void BM_ReplyNlohmannDom(benchmark::State& state) {
  const std::string& body = reply().body;
  long long off = 0;
  {
    // Only the close column is checked here; the count of mismatches is reported as a counter
    // rather than stopping the run.
    const nlohmann::json document = nlohmann::json::parse(body);
    const auto& close = document["chart"]["result"][0]["indicators"]["quote"][0]["close"];
    for (int i = 0; i < kBars; ++i)
      if (!same(close[static_cast<size_t>(i)].get<double>(), exact(reply().columns[3][static_cast<size_t>(i)]))) ++off;
  }
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(body);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["closesOff"] = static_cast<double>(off);
}
BENCHMARK(BM_ReplyNlohmannDom)->Unit(benchmark::kMillisecond);

#ifdef PENNYVALE_BENCH_SIMDJSON
struct SevenArrays {
  std::vector<std::int64_t> time, volume;
  std::vector<double> open, high, low, close, adjClose;
};

// An element that is not a double is stored as NaN, so the output keeps one entry per element and
// later indexes stay aligned.
void readDoubles(simdjson::ondemand::array array, std::vector<double>& out) {
  out.clear();
  for (auto element : array) {
    double value = 0;
    out.push_back(element.get_double().get(value) == simdjson::SUCCESS ? value : std::nan(""));
  }
}

void readIntegers(simdjson::ondemand::array array, std::vector<std::int64_t>& out) {
  out.clear();
  for (auto element : array) {
    std::int64_t value = 0;
    // An element that is not an integer is stored as 0.
    out.push_back(element.get_int64().get(value) == simdjson::SUCCESS ? value : 0);
  }
}

// The seven arrays in the order the reply holds them, as a reader that knows the layout would.
bool extract(simdjson::ondemand::parser& parser, const simdjson::padded_string& text, SevenArrays& out) {
  // On-demand lookups are made in the document's field order, so each one continues forward from
  // the previous one.
  auto document = parser.iterate(text);
  auto result = document["chart"]["result"].at(0);
  readIntegers(result["timestamp"].get_array(), out.time);
  auto indicators = result["indicators"];
  auto quote = indicators["quote"].at(0);
  readDoubles(quote["open"].get_array(), out.open);
  readDoubles(quote["high"].get_array(), out.high);
  readDoubles(quote["low"].get_array(), out.low);
  readDoubles(quote["close"].get_array(), out.close);
  readIntegers(quote["volume"].get_array(), out.volume);
  readDoubles(indicators["adjclose"].at(0)["adjclose"].get_array(), out.adjClose);
  // Only the adjclose length is checked, as it is the last array read.
  return out.adjClose.size() == static_cast<size_t>(kBars);
}

void BM_ReplySimdjsonOnDemand(benchmark::State& state) {
  // padded_string copies the body and adds the padding that simdjson reads past the end.
  const simdjson::padded_string text(reply().body);
  simdjson::ondemand::parser parser;
  SevenArrays arrays;
  if (!extract(parser, text, arrays)) {
    state.SkipWithError("simdjson did not find the arrays");
    return;
  }
  long long off = 0;
  for (int i = 0; i < kBars; ++i)
    if (!same(arrays.close[static_cast<size_t>(i)], exact(reply().columns[3][static_cast<size_t>(i)]))) ++off;
  for (auto _ : state) {
    // Reuses the parser and the vectors; clear() keeps their capacity, so later iterations do not
    // grow them again.
    extract(parser, text, arrays);
    benchmark::DoNotOptimize(arrays.close.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["closesOff"] = static_cast<double>(off);
}
BENCHMARK(BM_ReplySimdjsonOnDemand)->Unit(benchmark::kMillisecond);
#endif

const pv::QuoteSeries& parsedSeries() {
  static const pv::QuoteSeries series = [] {
    pv::QuoteSeries s;
    pv::ParseYahooChart(reply().body, kNow, s);
    // The source is set so the cache file written from this series carries it.
    s.source = "Yahoo Finance";
    return s;
  }();
  return series;
}

std::filesystem::path benchFolder() {
  // Created once per process; the folder is not removed afterwards.
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "pennyvale-bench-chart";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void BM_CacheWrite(benchmark::State& state) {
  // Each iteration overwrites the same file; its size is read after the loop.
  for (auto _ : state) pv::WriteCacheFile(benchFolder(), "AAPL", 5, 10, parsedSeries());
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(benchFolder() / "AAPL_5_10.csv")) / 1e6;
}
BENCHMARK(BM_CacheWrite)->Unit(benchmark::kMillisecond);

void BM_CacheRead(benchmark::State& state) {
  // Written once before timing, so every iteration reads the same file.
  pv::WriteCacheFile(benchFolder(), "AAPL", 5, 10, parsedSeries());
  for (auto _ : state) {
    pv::QuoteSeries series;
    if (!pv::ReadCacheFile(benchFolder(), "AAPL", 5, 10, series)) state.SkipWithError("cache file not read");
    benchmark::DoNotOptimize(series.bars.data());
  }
}
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMillisecond);

// From RequestChart to the window's handler, for a series the loader holds in memory.
void BM_MemoryAnswer(benchmark::State& state) {
  pv::QuoteSeries fresh = parsedSeries();
  // Stamped with the current time of the clock the loader uses, and written to the cache before
  // the loader starts.
  fresh.fetched = pv::systemLoaderClock().unixSeconds();
  pv::WriteCacheFile(benchFolder(), "AAPL", 5, 10, fresh);
  pv::HttpClient client{pv::HttpClientConfig{}};
  pv::QueuedUiDispatcher ui;
  pv::ChartDataLoader loader(client, ui, benchFolder(), pv::systemLoaderClock());
  const pv::ReceiverToken window = pv::makeReceiverToken();
  int answers = 0;
  pv::ChartRequest request;
  request.symbol = "AAPL";
  request.interval = 5;
  request.range = 10;
  request.listener = {window, 1, [&answers](pv::ChartResult) { ++answers; }};
  loader.StartLoader();
  // The answer arrives through the UI dispatcher, so the loop below waits on it in 100 ms steps
  // and runs posted work until the handler has counted it.
  loader.RequestChart(request);  // the first answer reads the file into memory
  while (answers == 0) {
    ui.waitForPost(std::chrono::milliseconds(100));
    ui.runPending();
  }
  for (auto _ : state) {
    // Each timed request must be answered by the runPending call in the same iteration; the check
    // after the loop depends on this.
    loader.RequestChart(request);
    ui.runPending();
  }
  loader.StopLoader();
  // Exactly one answer per timed iteration plus the first one counts as answered from memory; any
  // shortfall marks the run as failed.
  if (answers != static_cast<int>(state.iterations()) + 1) state.SkipWithError("an answer did not come from memory");
}
BENCHMARK(BM_MemoryAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
