/*
 * Tests the chart cache's text file format: the file name built from symbol, interval and range,
 * the write and read round trip, prices stored as whole millionths, and the refusal of damaged
 * files. Most tests write with WriteCacheFile into a TempFolder and read back with ReadCacheFile,
 * while cacheFileText and parseCacheFileText exercise the format without touching disk. On POSIX a
 * fixture saves and restores the environment variables that choose where the cache folder lies.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "chart/chart_cache.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

// The values stress the format: a tab and a CRLF in the name, a last price with more than six
// decimals, and a second bar with negative prices and zero volume.
QuoteSeries sampleSeries() {
  QuoteSeries s;
  s.symbol = "MSFT";
  s.name = "Micro\tsoft\r\nCorp";
  s.currency = "USD";
  s.exchange = "NasdaqGS";
  s.interval = "1d";
  s.gmtoffset = -14400;
  // Each offset pairs a start time with the offset in seconds that applies from then on.
  s.offsets = {{1709821800, -18000}, {1710163800, -14400}};
  s.last = 12.3456789;
  s.lastTime = 1710532800;
  s.prevClose = 98.25;
  s.fetched = 1710540000;
  s.source = "Yahoo Finance";
  s.dividends = {{1709908200, 0.23}};
  s.splits = {{1710250200, 4, 1}};
  // Bar fields in order: time, open, high, low, close, adjClose, volume.
  s.bars = {{1709821800, 100.1, 101, 99.9, 100.5, 100.4, 1200000}, {1709908200, -1.5, 2, -2, 1.25, 1, 0}};
  return s;
}

// Lower-case letters, slashes and backslashes each become an underscore, while capitals, digits,
// '^', '=', '-', '.' and '_' are kept; "cl=f" turns into "__=_", and an underscore joins each of
// the three parts.
TEST(ChartCache, FileNamesKeepOnlySafeBytes) {
  EXPECT_EQ(CacheFileName("MSFT", 5, 6), "MSFT_5_6.csv");
  EXPECT_EQ(CacheFileName("^GSPC", 1, 0), "^GSPC_1_0.csv");
  EXPECT_EQ(CacheFileName("cl=f", 5, 6), "__=__5_6.csv");
  EXPECT_EQ(CacheFileName("BRK-B.X_Y", 7, 10), "BRK-B.X_Y_7_10.csv");
  EXPECT_EQ(CacheFileName("../A\\B", 0, 0), ".._A_B_0_0.csv");
}

TEST(ChartCache, ASeriesReadsBackAsWrittenInMillionths) {
  test::TempFolder folder;
  WriteCacheFile(folder.path(), "MSFT", 5, 6, sampleSeries());
  const std::string text = test::readFile(folder / "MSFT_5_6.csv");
  // Tab, CR and LF inside a text value are each written as one space, so the CRLF in the name
  // leaves two spaces.
  EXPECT_EQ(text.rfind("CTCACHE\t2\nsymbol\tMSFT\nname\tMicro soft  Corp\n", 0), 0u) << text;
  // 12.3456789 × 1,000,000 = 12,345,678.9, rounded to 12345679.
  EXPECT_NE(text.find("\nlast\t12345679\n"), std::string::npos);
  // Prices are in millionths, e.g. -1.5 becomes -1500000, and volume stays a plain integer.
  EXPECT_NE(text.find("\nB\t1709908200\t-1500000\t2000000\t-2000000\t1250000\t1000000\t0\n"), std::string::npos);
  // No .tmp file is left beside the cache file after the write.
  EXPECT_FALSE(fs::exists(folder / "MSFT_5_6.csv.tmp"));

  QuoteSeries s;
  ASSERT_TRUE(ReadCacheFile(folder.path(), "MSFT", 5, 6, s));
  const QuoteSeries original = sampleSeries();
  EXPECT_EQ(s.name, "Micro soft  Corp");
  // Reading divides by a million, so the original's digits after the sixth decimal are lost.
  EXPECT_EQ(s.last, 12.345679);
  EXPECT_EQ(s.currency, original.currency);
  EXPECT_EQ(s.exchange, original.exchange);
  EXPECT_EQ(s.interval, original.interval);
  EXPECT_EQ(s.gmtoffset, original.gmtoffset);
  EXPECT_EQ(s.lastTime, original.lastTime);
  EXPECT_EQ(s.prevClose, original.prevClose);
  EXPECT_EQ(s.fetched, original.fetched);
  EXPECT_EQ(s.source, original.source);
  ASSERT_EQ(s.offsets.size(), 2u);
  EXPECT_EQ(s.offsets[1].start, 1710163800);
  EXPECT_EQ(s.offsets[1].offset, -14400);
  ASSERT_EQ(s.dividends.size(), 1u);
  EXPECT_EQ(s.dividends[0].amount, 0.23);
  ASSERT_EQ(s.splits.size(), 1u);
  EXPECT_EQ(s.splits[0].numerator, 4);
  ASSERT_EQ(s.bars.size(), 2u);
  // The sample bar prices have at most six decimals, so they come back exactly equal.
  for (size_t i = 0; i < 2; ++i) {
    const Bar& a = s.bars[i];
    const Bar& b = original.bars[i];
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.open, b.open);
    EXPECT_EQ(a.high, b.high);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.close, b.close);
    EXPECT_EQ(a.adjClose, b.adjClose);
    EXPECT_EQ(a.volume, b.volume);
  }
}

TEST(ChartCache, PricesThatHaveNoMillionthsAreStoredAsZero) {
  QuoteSeries s = sampleSeries();
  // Infinity, and 1e300 × 1e6, cannot be held as a count of millionths, so both are written as 0.
  s.last = std::numeric_limits<double>::infinity();
  s.prevClose = 1e300;
  s.bars[0].open = -12.3456789;  // rounds away from zero
  const std::string text = cacheFileText(s);
  EXPECT_NE(text.find("\nlast\t0\n"), std::string::npos);
  EXPECT_NE(text.find("\nprevclose\t0\n"), std::string::npos);
  // -12,345,678.9 millionths becomes -12345679.
  EXPECT_NE(text.find("\nB\t1709821800\t-12345679\t"), std::string::npos);
}

// A valid head: the format tag with version 2, then the symbol.
constexpr const char* kHead = "CTCACHE\t2\nsymbol\tX\n";
// One complete bar: time 100, open 1, high 2, low 0.5, close 1.5, adjClose 1.5, volume 42.
constexpr const char* kBar = "B\t100\t1000000\t2000000\t500000\t1500000\t1500000\t42\n";

// A file counts only if it carries the version 2 format line, has at least one bar and ends in an
// END line with no bar after it; otherwise the whole parse fails.
TEST(ChartCache, DamagedOrForeignFilesAreRefused) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"version 1", std::string("CTCACHE\t1\nsymbol\tX\n") + kBar + "END\n"},
      {"no format line", std::string("symbol\tX\n") + kBar + "END\n"},
      {"cut off after a bar", std::string(kHead) + kBar},
      {"no bar", std::string(kHead) + "last\t1000000\nEND\n"},
      {"bar after the end", std::string(kHead) + "END\n" + kBar},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    EXPECT_FALSE(parseCacheFileText(c.text, s)) << c.name;
  }
}

TEST(ChartCache, UnknownAndShortLinesAreSkipped) {
  // Lines may end in CRLF or LF. The first B line has one field too few, D, S and Z lines are
  // short or unknown, and "lonely" has no value; all of these are skipped while the later complete
  // bar still loads.
  const std::string text = std::string("CTCACHE\t2\r\nsymbol\tX\r\nfuture\t1\t2\r\nB\t1\t2\t3\t4\t5\t6\r\nlonely\r\n") +
                           "D\t5\nS\t6\t1\nZ\t7\nlast\tabc\ngmtoffset\t99999999999\n" + kBar + "END\r\n";
  QuoteSeries s;
  ASSERT_TRUE(parseCacheFileText(text, s));
  EXPECT_EQ(s.symbol, "X");
  ASSERT_EQ(s.bars.size(), 1u);
  EXPECT_EQ(s.bars[0].time, 100);
  EXPECT_EQ(s.bars[0].low, 0.5);
  EXPECT_EQ(s.bars[0].volume, 42);
  EXPECT_TRUE(s.dividends.empty());
  EXPECT_TRUE(s.splits.empty());
  EXPECT_TRUE(s.offsets.empty());
  // A last value that does not parse leaves the field at 0.
  EXPECT_EQ(s.last, 0);
  // An oversized gmtoffset is clamped to the int32 maximum rather than skipped.
  EXPECT_EQ(s.gmtoffset, std::numeric_limits<std::int32_t>::max());
}

// The provider may answer under another name; the file still belongs to the request.
TEST(ChartCache, AFileIsReadUnderTheRequestWhateverSymbolTheProviderNamed) {
  // The file is keyed by the requested symbol, interval and range. The symbol stored inside is
  // returned as written, and a lookup under another range or under the provider's symbol finds
  // nothing.
  test::TempFolder folder;
  QuoteSeries other = sampleSeries();
  other.symbol = "OTHER";
  WriteCacheFile(folder.path(), "WRONG1", 5, 6, other);
  QuoteSeries s;
  ASSERT_TRUE(ReadCacheFile(folder.path(), "WRONG1", 5, 6, s));
  EXPECT_EQ(s.symbol, "OTHER");
  EXPECT_FALSE(ReadCacheFile(folder.path(), "WRONG1", 5, 7, s));
  EXPECT_FALSE(ReadCacheFile(folder.path(), "OTHER", 5, 6, s));
}

TEST(ChartCache, ALaterWriteReplacesTheFile) {
  test::TempFolder folder;
  QuoteSeries s = sampleSeries();
  WriteCacheFile(folder.path(), "MSFT", 5, 6, s);
  // A second write under the same key replaces the whole file rather than merging with it, so one
  // bar and the new fetched time remain.
  s.bars.resize(1);
  s.fetched = 1;
  WriteCacheFile(folder.path(), "MSFT", 5, 6, s);
  QuoteSeries read;
  ASSERT_TRUE(ReadCacheFile(folder.path(), "MSFT", 5, 6, read));
  EXPECT_EQ(read.bars.size(), 1u);
  EXPECT_EQ(read.fetched, 1);
}

#ifndef _WIN32
// The folders come from the environment, which the test sets the POSIX way.
class ChartCacheFolder : public ::testing::Test {
 protected:
  // Saves whichever of the three variables are set, so TearDown can restore them after the test
  // has changed or cleared them.
  void SetUp() override {
    for (const char* name : {"PENNYVALE_DATA_DIR", "XDG_CACHE_HOME", "HOME"})
      if (const char* value = std::getenv(name)) m_saved.emplace_back(name, value);
  }
  void TearDown() override {
    // Clears all three first, so a variable that was unset before the test ends up unset again.
    for (const char* name : {"PENNYVALE_DATA_DIR", "XDG_CACHE_HOME", "HOME"}) test::clearEnvironment(name);
    for (const auto& [name, value] : m_saved) test::setEnvironment(name, value);
  }
  std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(ChartCacheFolder, LiesBelowTheDataFolderOrTheTemporaryFolder) {
  test::TempFolder data;
  test::setEnvironment("PENNYVALE_DATA_DIR", data.path().string());
  // With PENNYVALE_DATA_DIR set, the folder is its cache/ChartCache, and the call creates it.
  EXPECT_EQ(chartCacheFolder(), data.path() / "cache" / "ChartCache");
  EXPECT_TRUE(fs::is_directory(chartCacheFolder()));

  test::clearEnvironment("PENNYVALE_DATA_DIR");
  test::clearEnvironment("XDG_CACHE_HOME");
  test::clearEnvironment("HOME");
  // With none of the three set, it falls back to a folder under the system temporary folder.
  EXPECT_EQ(chartCacheFolder(), fs::temp_directory_path() / "Brindlecote" / "Pennyvale" / "ChartCache");
}
#endif

}  // namespace
}  // namespace pv
