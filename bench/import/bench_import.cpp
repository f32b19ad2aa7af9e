// Reading a large broker history: the whole import path (decode, split, detect, convert)
// against a bare pass that only cuts the same text into lines.
#include "import/csv_convert.h"
#include "import/held_shares.h"
#include "import/import_commit.h"
#include "import/import_layout.h"
#include "import/import_review.h"
#include "model/datastore.h"
#include "model/text_utils.h"

#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Each row adds one generated line, giving about 15 MB of text in total.
constexpr int kRows = 100000;

// A Fidelity account history of kRows trades, dividends and reinvestments (about 15 MB).
const std::string& brokerHistory() {
  // Generated on the first call and kept, so building the text is never part of a timed loop.
  static const std::string text = [] {
    struct Security {
      const char* symbol;
      const char* name;
    };
    // Rows cycle through these six securities by row index.
    static constexpr std::array<Security, 6> kSecurities = {{{"AAPL", "APPLE INC"},
                                                             {"MSFT", "MICROSOFT CORP"},
                                                             {"VTI", "VANGUARD INDEX FDS TOTAL STK MKT ETF"},
                                                             {"SPAXX", "FIDELITY GOVERNMENT MONEY MARKET"},
                                                             {"BRKB", "BERKSHIRE HATHAWAY INC CL B"},
                                                             {"FXAIX", "FIDELITY 500 INDEX FUND"}}};
    // A title line and an empty line come before the header row, which has thirteen columns.
    std::string out = "Brokerage\n\nRun Date,Account,Action,Symbol,Security Description,Security Type,Quantity,"
                      "Price ($),Commission ($),Fees ($),Accrued Interest ($),Amount ($),Settlement Date\n";
    char line[512];
    for (int i = 0; i < kRows; ++i) {
      const Security& s = kSecurities[static_cast<size_t>(i) % kSecurities.size()];
      // Each date part cycles on its own, and the day stops at 28 so every date is valid. For
      // example, i = 30 gives 07/03/2005.
      const int month = 1 + i % 12, day = 1 + i % 28, year = 2000 + i % 25;
      // Shares run from 1 to 97 and prices from 10 to 194.63, since 499 × 0.37 + 10 = 194.63.
      const double shares = 1 + i % 97, price = 10 + (i % 500) * 0.37;
      // Four row kinds in turn. A buy has a negative amount including a 0.05 fee. A sell has a
      // negative quantity and an amount net of 0.02. A dividend has quantity 0, no price and no
      // settlement date. A reinvestment buys a hundredth of the shares. The account field cycles
      // through seven values, `Z00000000` to `Z00000006`.
      switch (i % 4) {
        case 0:
          std::snprintf(line, sizeof line,
                        "%02d/%02d/%d,Individual TOD Z%08d,YOU BOUGHT %s (%s) (Cash),%s,%s,Cash,%.3f,%.2f,0,0.05,,"
                        "-%.2f,%02d/%02d/%d\n",
                        month, day, year, i % 7, s.name, s.symbol, s.symbol, s.name, shares, price,
                        shares * price + 0.05, month, day, year);
          break;
        case 1:
          std::snprintf(line, sizeof line,
                        "%02d/%02d/%d,Individual TOD Z%08d,YOU SOLD %s (%s) (Cash),%s,%s,Cash,-%.3f,%.2f,0,0.02,,"
                        "%.2f,%02d/%02d/%d\n",
                        month, day, year, i % 7, s.name, s.symbol, s.symbol, s.name, shares, price,
                        shares * price - 0.02, month, day, year);
          break;
        case 2:
          std::snprintf(line, sizeof line,
                        "%02d/%02d/%d,Individual TOD Z%08d,DIVIDEND RECEIVED %s (%s) (Cash),%s,%s,Cash,0,,,,,%.2f,\n",
                        month, day, year, i % 7, s.name, s.symbol, s.symbol, s.name, shares * 0.21);
          break;
        default:
          std::snprintf(line, sizeof line,
                        "%02d/%02d/%d,Individual TOD Z%08d,REINVESTMENT %s (%s) (Cash),%s,%s,Cash,%.3f,%.2f,,,,"
                        "-%.2f,\n",
                        month, day, year, i % 7, s.name, s.symbol, s.symbol, s.name, shares * 0.01, price,
                        shares * 0.01 * price);
          break;
      }
      out += line;
    }
    // A blank line and a quoted one-cell disclaimer follow the data rows.
    out += "\n\"The data and information in this spreadsheet is provided to you solely for your use\"\n";
    return out;
  }();
  return text;
}

void splitIntoLines(benchmark::State& state) {
  const std::string& text = brokerHistory();
  for (auto _ : state) benchmark::DoNotOptimize(pv::splitLines(text));
  // Setting the bytes processed lets the output show throughput over the whole text, comparable
  // across the runs that read it.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(splitIntoLines)->Unit(benchmark::kMillisecond);

// The least a line reader can do: note where each line stands, copying nothing.
void findLineViews(benchmark::State& state) {
  const std::string_view text = brokerHistory();
  for (auto _ : state) {
    std::vector<std::string_view> lines;
    // Each newline ends a line, and a last line without one runs to the end of the text. Text
    // ending in a newline yields no empty final view, because the loop stops once `start` reaches
    // the size.
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(findLineViews)->Unit(benchmark::kMillisecond);

void readDetectConvert(benchmark::State& state) {
  const std::string& text = brokerHistory();
  std::size_t rows = 0;
  for (auto _ : state) {
    const pv::CsvTable table = pv::readCsv(text);
    const pv::ImportLayout layout = pv::detectLayout(table, "");
    const pv::ImportResult result = pv::convertCsv(table, layout);
    // Kept from the last iteration to feed the `rows` counter.
    rows = result.rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["rows"] = static_cast<double>(rows);
  // Decimal megabytes of the generated text.
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(readDetectConvert)->Unit(benchmark::kMillisecond);

// The two halves of the path above, to see where the time goes.
void splitOnly(benchmark::State& state) {
  const std::string& text = brokerHistory();
  for (auto _ : state) benchmark::DoNotOptimize(pv::readCsv(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(splitOnly)->Unit(benchmark::kMillisecond);

void convertOnly(benchmark::State& state) {
  const std::string& text = brokerHistory();
  // The table and layout are built once, so the loop times only the conversion.
  const pv::CsvTable table = pv::readCsv(text);
  const pv::ImportLayout layout = pv::detectLayout(table, "");
  for (auto _ : state) benchmark::DoNotOptimize(pv::convertCsv(table, layout));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(convertOnly)->Unit(benchmark::kMillisecond);

// Converted once and shared by `reviewRefresh` and `commitTwice`.
const pv::ImportResult& convertedHistory() {
  static const pv::ImportResult result = [] {
    const pv::CsvTable table = pv::readCsv(brokerHistory());
    return pv::convertCsv(table, pv::detectLayout(table, ""));
  }();
  return result;
}

// What the review redoes after every conversion besides the conversion itself: the user's
// symbols, the listed rows with their texts, and the status line.
void reviewRefresh(benchmark::State& state) {
  // The description named here is none of the six generated securities.
  const pv::SymbolAssignments assignments = {{"SOME OTHER FUND", "SOF"}};
  for (auto _ : state) {
    // Copied each pass, because `applySymbolAssignments` takes it as modifiable. The copy is part
    // of the timed work.
    pv::ImportResult result = convertedHistory();
    pv::applySymbolAssignments(result, assignments);
    std::size_t listed = 0, characters = 0;
    for (const pv::ImportRow& row : result.rows) {
      // Rows outside the account are skipped uncounted. Because `listed` is incremented before the
      // comparison, only the first `kReviewListedRows` in-account rows have their cells built.
      // `listed` still ends as the total in-account count, which is what the status text receives.
      if (!pv::inAccount(row, "") || ++listed > pv::kReviewListedRows) continue;
      for (int c = 0; c < pv::kReviewColumnCount; ++c)
        characters += pv::reviewCellText(row, static_cast<pv::ReviewColumn>(c)).size();
    }
    benchmark::DoNotOptimize(characters);
    benchmark::DoNotOptimize(pv::reviewStatusText(result, listed));
  }
  state.counters["rows"] = static_cast<double>(convertedHistory().rows.size());
}
BENCHMARK(reviewRefresh)->Unit(benchmark::kMillisecond);

// Committing the whole history into an empty portfolio, then again (every row a duplicate).
void commitTwice(benchmark::State& state) {
  const pv::ImportResult& result = convertedHistory();
  for (auto _ : state) {
    pv::DataStore store;
    // A new store and portfolio each iteration, so the first commit always meets an empty
    // portfolio.
    pv::Node* portfolio = store.addNode(store.portfolios(), pv::NodeKind::portfolio, "Brokerage");
    benchmark::DoNotOptimize(pv::commitImport(store, *portfolio, result, "", pv::sharesHeldAt));
    // Runs against the rows the first call just added.
    benchmark::DoNotOptimize(pv::commitImport(store, *portfolio, result, "", pv::sharesHeldAt));
  }
  state.counters["rows"] = static_cast<double>(result.rows.size());
}
// Fixed at three iterations instead of letting the library pick the count.
BENCHMARK(commitTwice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
