/*
 * Tests the quote cache, a JSON object that maps each symbol to an array of nine numbers.
 * quoteCacheText and saveQuoteCache write it, and readQuoteCache and loadQuoteCache read it back.
 * Reading marks each quote as cached, skips malformed members one at a time, keeps quotes already
 * in the table, and adds nothing from a damaged text or a missing file.
 */
#include "net/quote_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/environment.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

// Sets open and volume with their flags but leaves high and low unset, so the written array holds
// 9 as its eighth number.
Quote sampleQuote() {
  Quote q;
  q.last = 190.5;
  q.change = 0.5;
  q.changePercent = 0.2631578947368421;
  q.open = 189;
  q.hasOpen = true;
  q.volume = 12345678;
  q.hasVolume = true;
  q.time = 1700000000;
  return q;
}

TEST(QuoteCache, WritesNineNumbersPerSymbolInKeyOrder) {
  QuoteTable table;
  table.set("MSFT", Quote{});
  table.set("AAPL", sampleQuote());
  // MSFT is set first but written last, so members follow key order; whole doubles keep a trailing
  // .0, while the eighth and ninth numbers are written as integers.
  EXPECT_EQ(quoteCacheText(table), R"({"AAPL":[190.5,0.5,0.2631578947368421,189.0,0.0,0.0,12345678.0,9,1700000000],)"
                                   R"("MSFT":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0,0]})");
}

TEST(QuoteCache, SaveAndLoadRoundTripMarkedAsCached) {
  test::TempFolder folder;
  QuoteTable saved;
  saved.set("AAPL", sampleQuote());
  Quote allFlags = sampleQuote();
  allFlags.hasHigh = allFlags.hasLow = true;
  allFlags.high = 191;
  // A tiny negative low and the full-precision percent, compared with EXPECT_EQ, must come back
  // exactly.
  allFlags.low = -0.000001;
  saved.set("^GSPC", allFlags);
  ASSERT_TRUE(saveQuoteCache(folder / "lastquotes.json", saved).ok());
  QuoteTable loaded;
  loadQuoteCache(folder / "lastquotes.json", loaded);
  ASSERT_EQ(loaded.size(), 2u);
  const Quote& g = *loaded.find("^GSPC");
  EXPECT_TRUE(g.fromCache);
  EXPECT_TRUE(g.hasOpen && g.hasHigh && g.hasLow && g.hasVolume);
  EXPECT_EQ(g.low, -0.000001);
  EXPECT_EQ(g.changePercent, allFlags.changePercent);
  EXPECT_EQ(g.time, 1700000000);
  EXPECT_FALSE(loaded.find("AAPL")->hasHigh);
}

TEST(QuoteCache, MembersOfTheWrongShapeAreSkippedAlone) {
  QuoteTable quotes;
  readQuoteCache(R"({"EIGHT":[1,2,3,4,5,6,7,8],"TEXT":[1,2,3,4,5,6,7,"8",9],"NULL":[1,2,3,4,5,6,7,8,null],)"
                 R"("TWELVE":[1,2,3,4,5,6,7,2.9,1700000000.7,10,11,12],"OBJ":{"a":1},"lower":[1,0,0,0,0,0,0,0,5],)"
                 R"("HUGE":[1,0,0,0,0,0,0,18446744073709551615,1e300]})",
                 quotes);
  // Only TWELVE, lower and HUGE survive: arrays shorter than nine, arrays holding a string or
  // null, and non-array members are dropped; extra elements are ignored, 2.9 reads as high alone,
  // and a fractional time is truncated.
  ASSERT_EQ(quotes.size(), 3u);
  const Quote& t = *quotes.find("TWELVE");
  EXPECT_EQ(t.last, 1);
  EXPECT_TRUE(t.hasHigh);
  EXPECT_FALSE(t.hasOpen);
  EXPECT_EQ(t.time, 1700000000);
  EXPECT_NE(quotes.find("lower"), nullptr);
  EXPECT_TRUE(quotes.find("HUGE")->hasVolume);
}

TEST(QuoteCache, ExistingQuotesWinAndDamagedFilesAddNothing) {
  QuoteTable quotes;
  Quote fresh;
  fresh.last = 5;
  quotes.set("AAPL", fresh);
  EXPECT_TRUE(readQuoteCache(R"({"AAPL":[1,0,0,0,0,0,0,0,0],"MSFT":[2,0,0,0,0,0,0,0,0]})", quotes));
  EXPECT_EQ(quotes.find("AAPL")->last, 5);
  EXPECT_FALSE(quotes.find("AAPL")->fromCache);
  EXPECT_EQ(quotes.find("MSFT")->last, 2);
  // A truncated object adds nothing, not even its complete first member.
  for (const char* damaged : {"", "[]", R"({"X":[1,2,3,4,5,6,7,8,9])", "\xff\xfe{}"}) {
    QuoteTable empty;
    EXPECT_FALSE(readQuoteCache(damaged, empty)) << damaged;
    EXPECT_TRUE(empty.empty()) << damaged;
  }
  test::TempFolder folder;
  // A missing file leaves the table as it was.
  loadQuoteCache(folder / "missing.json", quotes);
  EXPECT_EQ(quotes.size(), 2u);
}

TEST(QuoteCache, LivesInTheDataFolder) {
  test::TempFolder folder;
  test::setEnvironment("PENNYVALE_DATA_DIR", folder.path().string());
  EXPECT_EQ(quoteCachePath(), folder / "lastquotes.json");
  // Clearing the variable keeps it from leaking into later tests.
  test::clearEnvironment("PENNYVALE_DATA_DIR");
}

}  // namespace
}  // namespace pv
