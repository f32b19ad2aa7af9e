// The symbol directory: loading both listed-symbol files (about 12,000 symbols) and the
// suggestions for one keystroke over the whole directory. Synthetic files shaped like the
// real ones run always; the real 2025 pair runs beside them when it is there.
#include <benchmark/benchmark.h>

#include "benchmark_main.h"

#include "symbols/directory_files.h"
#include "symbols/symbol_directory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace pv {
namespace {

namespace fs = std::filesystem;

// Each synthetic name joins two of these 21 words, drawn independently, so a word can appear
// twice.
const char* const kWords[] = {"Acme",    "Global", "Holdings", "Therapeutics", "Bancorp", "Energy",  "Capital",
                              "Systems", "Pharma", "Realty",   "Partners",     "Trust",   "Digital", "Medical",
                              "Apex",    "Summit", "Pacific",  "Atlantic",     "Micro",   "Labs",    "Resources"};
// The six give varied security-name endings for rows that are not ETFs.
const char* const kTails[] = {" Inc. - Common Stock",   " Corp. - Class A Common Stock",
                              " Ltd - Ordinary Shares", " plc - American Depositary Shares",
                              " Inc. - Warrant",        " Acquisition Corp - Units"};

// Distinct symbols of 3 letters for the first 17,576 numbers, 4 letters after.
std::string symbolFor(int number) {
  std::string symbol;
  // Writes base-26 digits from the right and keeps going until there are at least three letters,
  // padding with 'A'. Example: 27 gives B, then B, then A, so ABB; 17,576 gives A, A, A and then
  // B, so BAAA.
  for (int n = number; symbol.size() < 3 || n > 0; n /= 26)
    symbol.insert(symbol.begin(), static_cast<char>('A' + n % 26));
  return symbol;
}

// A file of `count` lines in the layout of the Nasdaq-listed or the other-listed file.
std::string syntheticFile(bool nasdaq, int firstNumber, int count, unsigned seed) {
  // A fixed seed per file makes every run build the same text, so timings compare between runs.
  std::mt19937 random(seed);
  std::string text = nasdaq ? "Symbol|Security Name|Market Category|Test Issue|Financial Status|Round Lot Size|ETF|"
                              "NextShares\n"
                            : "ACT Symbol|Security Name|Exchange|CQS Symbol|ETF|Round Lot Size|Test Issue|NASDAQ "
                              "Symbol\n";
  for (int i = 0; i < count; ++i) {
    const std::string symbol = symbolFor(firstNumber + i);
    std::string name = std::string(kWords[random() % std::size(kWords)]) + " " + kWords[random() % std::size(kWords)];
    // Roughly one row in five is an ETF; ETF rows take the ' ETF' ending instead of a tail and so
    // draw one number fewer.
    const bool etf = random() % 5 == 0;
    name += etf ? " ETF" : kTails[random() % std::size(kTails)];
    const char* etfFlag = etf ? "Y" : "N";
    // The other-listed layout repeats the symbol in its CQS and NASDAQ columns.
    text += nasdaq ? symbol + "|" + name + "|G|N|N|100|" + etfFlag + "|N\n"
                   : symbol + "|" + name + "|N|" + symbol + "|" + etfFlag + "|100|N|" + symbol + "\n";
  }
  text += "File Creation Time: 0721202521:31|||||||\n";
  return text;
}

struct Texts {
  std::string nasdaq, other;
};

const Texts& synthetic() {
  // Built once. Numbers 0–4,999 go to the Nasdaq file and 5,000–11,999 to the other, so no symbol
  // is in both; all are under 17,576, hence three letters.
  static const Texts texts{syntheticFile(true, 0, 5000, 1), syntheticFile(false, 5000, 7000, 2)};
  return texts;
}

const Texts& real() {
  // Read once on first use; when either text comes back empty, skipWithoutTexts skips the real
  // variant.
  static const Texts texts = [] {
    const fs::path folder = fs::path(PENNYVALE_SHARED_FIXTURES_DIR) / "symbols";
    return Texts{readListedFile(folder / "nasdaqlisted_penny-symbol-cache_2025-07-21.txt"),
                 readListedFile(folder / "otherlisted_penny-symbol-cache_2025-07-21.txt")};
  }();
  return texts;
}

// Argument 0 picks the synthetic pair; any other value picks the real pair.
const Texts& textsFor(const benchmark::State& state) { return state.range(0) == 0 ? synthetic() : real(); }

bool skipWithoutTexts(benchmark::State& state, const Texts& texts) {
  if (!texts.nasdaq.empty() && !texts.other.empty()) return false;
  state.SkipWithError("no shared fixtures");
  return true;
}

void BM_LoadBothTexts(benchmark::State& state) {
  const Texts& texts = textsFor(state);
  if (skipWithoutTexts(state, texts)) return;
  size_t entries = 0;
  for (auto _ : state) {
    // Built inside the timed loop so each iteration measures the whole parse of both texts.
    const CSymbolDirectory directory(texts.nasdaq, texts.other, 0);
    entries = directory.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["symbols"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadBothTexts)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the data folder's files, as at start-up: the reads included.
void BM_LoadDirectoryFiles(benchmark::State& state) {
  const Texts& texts = textsFor(state);
  if (skipWithoutTexts(state, texts)) return;
  // The argument is in the folder name so the synthetic and real variants never share files.
  const fs::path folder = fs::temp_directory_path() / ("pennyvale-bench-symbols-" + std::to_string(state.range(0)));
  fs::create_directories(folder);
  // Binary mode writes the bytes unchanged, with no newline translation, so the reader sees
  // exactly the benchmarked text.
  std::ofstream(folder / kNasdaqListedFileName, std::ios::binary) << texts.nasdaq;
  std::ofstream(folder / kOtherListedFileName, std::ios::binary) << texts.other;
  // Each iteration rereads both files from disk, which is what sets this apart from
  // BM_LoadBothTexts.
  for (auto _ : state) benchmark::DoNotOptimize(loadDirectoryFiles(folder)->size());
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadDirectoryFiles)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const CSymbolDirectory& directoryFor(const benchmark::State& state) {
  // Both statics are built on the first call whatever its argument, so a synthetic run also reads
  // the real files once.
  static const CSymbolDirectory syntheticDirectory(synthetic().nasdaq, synthetic().other, 0);
  static const CSymbolDirectory realDirectory(real().nasdaq, real().other, 0);
  return state.range(0) == 0 ? syntheticDirectory : realDirectory;
}

// One keystroke: the worst one-letter prefixes, and company-name words found inside names.
void suggestFor(benchmark::State& state, const char* typed) {
  const CSymbolDirectory& directory = directoryFor(state);
  if (directory.empty()) {
    state.SkipWithError("no shared fixtures");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(directory.suggest(typed, 10));
  // One extra call outside the timed loop supplies the row count shown with the result.
  state.counters["rows"] = static_cast<double>(directory.suggest(typed, 10).size());
}
void BM_SuggestLetterA(benchmark::State& state) { suggestFor(state, "a"); }
void BM_SuggestLetterS(benchmark::State& state) { suggestFor(state, "s"); }
void BM_SuggestNameHoldings(benchmark::State& state) { suggestFor(state, "holdings"); }
void BM_SuggestNameTherapeutics(benchmark::State& state) { suggestFor(state, "therapeutics"); }
void BM_SuggestNameWithSpace(benchmark::State& state) { suggestFor(state, "acme glo"); }
// Argument 0 runs on the synthetic directory, 1 on the real one; suggestion timings are shown in
// microseconds.
BENCHMARK(BM_SuggestLetterA)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestLetterS)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestNameHoldings)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestNameTherapeutics)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestNameWithSpace)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pv

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
