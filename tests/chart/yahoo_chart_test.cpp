/*
 * Checks how ParseYahooChart turns chart-service JSON into a QuoteSeries, and how OffsetAt picks
 * an offset from it. One test reads a realistic daily reply from test data and checks its
 * metadata, offset changes, repaired bars and events. The other tests are tables of small bodies
 * built by reply(), so each case changes only the meta, timestamps or quote arrays under test.
 * They cover bar repair, filling a missing close from the market price, failure kinds and texts,
 * the order of previous-close rules and offset changes from trading periods.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/series_offsets.h"
#include "chart/yahoo_chart.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

// The fetch time handed to every parse; the first test checks that it comes back unchanged as
// s.fetched.
constexpr std::int64_t kNow = 1710540000;

// A reply of one result with the given meta members, timestamps and quote arrays.
std::string reply(const std::string& meta, const std::string& timestamps, const std::string& quote) {
  // Raw strings keep the JSON quotes unescaped. Callers pass meta members without braces because
  // the braces are written here. Every body carries "error":null, so each outcome depends only on
  // the three fragments.
  return R"({"chart":{"result":[{"meta":{)" + meta + R"(},"timestamp":[)" + timestamps +
         R"(],"indicators":{"quote":[{)" + quote + R"(}]}}],"error":null}})";
}

TEST(YahooChart, ReadsARealisticDailyReplyWithItsRepairs) {
  QuoteSeries s;
  const Status status = ParseYahooChart(test::readFile(test::testDataPath("chart/daily_reply.json")), kNow, s);
  ASSERT_TRUE(status.ok()) << status.text;
  EXPECT_EQ(s.symbol, "ACME");
  // The expected name holds a quote and a tab, so JSON string escapes in the reply must be
  // decoded.
  EXPECT_EQ(s.name, "Acme \"Rockets\"\tCorp");
  EXPECT_EQ(s.currency, "USD");
  EXPECT_EQ(s.exchange, "NasdaqGS");
  EXPECT_EQ(s.interval, "1d");
  EXPECT_EQ(s.gmtoffset, -14400);
  EXPECT_EQ(s.fetched, kNow);
  EXPECT_EQ(s.last, 101.5);
  EXPECT_EQ(s.lastTime, 1710532800);
  EXPECT_EQ(s.prevClose, 98.25);
  // Only the regular sessions count, and a repeated offset is one change.
  ASSERT_EQ(s.offsets.size(), 2u);
  // The first change starts at the first bar's time. The second starts where the offset moves from
  // -18000 to -14400, which is also the series gmtoffset.
  EXPECT_EQ(s.offsets[0].start, 1709821800);
  EXPECT_EQ(s.offsets[0].offset, -18000);
  EXPECT_EQ(s.offsets[1].start, 1710163800);
  EXPECT_EQ(s.offsets[1].offset, -14400);

  // A middle bar without close and a bar at 0 go; the running last bar takes the market price.
  ASSERT_EQ(s.bars.size(), 5u);
  const Bar& first = s.bars[0];
  EXPECT_EQ(first.time, 1709821800);
  EXPECT_EQ(first.open, 100.1);
  EXPECT_EQ(first.high, 101.0);
  EXPECT_EQ(first.low, 99.9);
  EXPECT_EQ(first.close, 100.5);
  EXPECT_EQ(first.adjClose, 100.4);
  EXPECT_EQ(first.volume, 1200000);
  // Indexes count kept bars only, so dropped bars shift later bars down. A bar with no volume in
  // the reply gets 0.
  const Bar& noHigh = s.bars[2];
  EXPECT_EQ(noHigh.time, 1710250200);
  EXPECT_EQ(noHigh.high, 100.25);
  EXPECT_EQ(noHigh.volume, 0);
  // The last kept bar's close and adjClose both equal s.last (101.5), the market price written in.
  const Bar& running = s.bars[4];
  EXPECT_EQ(running.time, 1710509400);
  EXPECT_EQ(running.close, 101.5);
  EXPECT_EQ(running.adjClose, 101.5);
  EXPECT_EQ(running.high, 101.75);

  ASSERT_EQ(s.dividends.size(), 2u);
  EXPECT_EQ(s.dividends[0].date, 1709908200);
  EXPECT_EQ(s.dividends[0].amount, 0.23);
  EXPECT_EQ(s.dividends[1].amount, 0.24);
  ASSERT_EQ(s.splits.size(), 1u);
  EXPECT_EQ(s.splits[0].numerator, 4);
  EXPECT_EQ(s.splits[0].denominator, 1);
}

// One bar per case. "high below the body": open 11 and close 10 lift high to 11 and set low to 10,
// the body's ends. "high and low missing" gives the same 11 and 10. A missing or string open falls
// back to the close, 10.
TEST(YahooChart, BarValuesAreRepairedFromTheirNeighbours) {
  const struct {
    const char* name;
    std::string quote;
    double open, high, low, close;
  } cases[] = {
      {"open missing", R"("open":[null],"high":[12],"low":[9],"close":[10])", 10, 12, 9, 10},
      {"high and low missing", R"("open":[11],"close":[10])", 11, 11, 10, 10},
      {"high below the body", R"("open":[11],"high":[10.5],"low":[10.5],"close":[10])", 11, 11, 10, 10},
      {"strings are no numbers", R"("open":["11"],"high":[12],"low":[9],"close":[10])", 10, 12, 9, 10},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    // The meta holds only a symbol, so no market price can take part in these repairs.
    ASSERT_TRUE(ParseYahooChart(reply(R"("symbol":"X")", "1700000000", c.quote), kNow, s).ok()) << c.name;
    ASSERT_EQ(s.bars.size(), 1u) << c.name;
    EXPECT_EQ(s.bars[0].open, c.open) << c.name;
    EXPECT_EQ(s.bars[0].high, c.high) << c.name;
    EXPECT_EQ(s.bars[0].low, c.low) << c.name;
    EXPECT_EQ(s.bars[0].close, c.close) << c.name;
  }
}

// Two bars each. A null last close is filled only if that bar has an open and the meta has
// regularMarketPrice. Otherwise the bar goes, leaving 1. A null close on a bar that is not last is
// dropped even when a price exists.
TEST(YahooChart, TheMarketPriceFillsOnlyTheLastMissingClose) {
  const struct {
    const char* name;
    std::string meta, quote;
    size_t bars;
  } cases[] = {
      {"last bar with open", R"("regularMarketPrice":101.5)", R"("open":[1,2],"close":[1,null])", 2},
      {"last bar without open", R"("regularMarketPrice":101.5)", R"("open":[1,null],"close":[1,null])", 1},
      {"no market price", R"("symbol":"X")", R"("open":[1,2],"close":[1,null])", 1},
      {"middle bar", R"("regularMarketPrice":101.5)", R"("open":[1,2],"close":[null,2])", 1},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    ASSERT_TRUE(ParseYahooChart(reply(c.meta, "1700000000,1700086400", c.quote), kNow, s).ok()) << c.name;
    EXPECT_EQ(s.bars.size(), c.bars) << c.name;
  }
}

// A non-JSON body is badInput and carries the reader's own message. The service error's
// description is preferred, and an empty description falls back to the code. A non-string code
// gives a generic text. A null or empty result and a result without bars are distinct texts.
// Closes of 0 and -3 leave no bar, and the market price does not replace them because neither
// close is missing.
TEST(YahooChart, FailuresSayWhatWasWrong) {
  const struct {
    std::string body;
    StatusKind kind;
    std::string text;
  } cases[] = {
      {"<html>Not Found</html>", StatusKind::badInput, "Invalid response (bad number at offset 0)"},
      {R"({"chart":{"result":null,"error":{"code":"Not Found","description":"No data found, symbol may be delisted"}}})",
       StatusKind::service, "No data found, symbol may be delisted"},
      {R"({"chart":{"result":null,"error":{"code":"Bad Request","description":""}}})", StatusKind::service,
       "Bad Request"},
      {R"({"chart":{"error":{"code":7}}})", StatusKind::service, "Data provider error"},
      {R"({"chart":{"result":null,"error":null}})", StatusKind::service, "No data returned"},
      {R"({"chart":{"result":[]}})", StatusKind::service, "No data returned"},
      {R"({"chart":{"result":[{"meta":{"symbol":"X"},"indicators":{"quote":[{}]}}]}})", StatusKind::service,
       "No price data for this period"},
      {reply(R"("regularMarketPrice":5)", "1,2", R"("open":[1,1],"close":[0,-3])"), StatusKind::service,
       "No price data for this period"},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    const Status status = ParseYahooChart(c.body, kNow, s);
    EXPECT_EQ(status.kind, c.kind) << c.body;
    EXPECT_EQ(status.text, c.text) << c.body;
  }
}

// Days in UTC: day X starts at 1710115200 (2024-03-11).
constexpr std::int64_t kDayX = 1710115200;

// Bars close at 10, 11 and 12. With change percent 1.5, 101.5 / 1.015 = 100 wins over
// previousClose. At -100 % the divisor would be 0, so previousClose 3 is used. At offset -18000,
// t1 is still the earlier exchange day, so close 11 is taken. In UTC days t1 is on the market day,
// so it falls back to 10. Weekly bars and daily charts give 0 even with chartPreviousClose, which
// only intraday charts use.
TEST(YahooChart, PreviousCloseComesFromTheFirstRuleThatGivesOne) {
  const std::string t0 = std::to_string(kDayX - 86400 + 52200);  // day X-1, 14:30 UTC
  const std::string t1 = std::to_string(kDayX + 7200);           // day X, 02:00 UTC: still day X-1 at UTC-5
  const std::string t2 = std::to_string(kDayX + 52200);          // day X, 14:30 UTC
  const std::string times = t0 + "," + t1 + "," + t2;
  const std::string quote = R"("open":[10,11,12],"close":[10,11,12])";
  const std::string lastTime = R"("regularMarketTime":)" + std::to_string(kDayX + 54000);
  const struct {
    const char* name;
    std::string meta;
    double expected;
  } cases[] = {
      {"change percent", R"("regularMarketPrice":101.5,"regularMarketChangePercent":1.5,"previousClose":3)",
       101.5 / 1.015},
      {"change of -100 % is no rule", R"("regularMarketPrice":101.5,"regularMarketChangePercent":-100,"previousClose":3)",
       3},
      {"reported previous close", R"("previousClose":98.25,"chartPreviousClose":2,"dataGranularity":"1d")", 98.25},
      {"daily bars in exchange days", R"("gmtoffset":-18000,"dataGranularity":"1d",)" + lastTime, 11},
      {"daily bars in UTC days", R"("gmtoffset":0,"dataGranularity":"1d",)" + lastTime, 10},
      {"weekly bars are not used", R"("gmtoffset":0,"dataGranularity":"1wk","chartPreviousClose":4,)" + lastTime, 0},
      {"intraday chart previous close",
       R"("dataGranularity":"5m","chartPreviousClose":4.227,"regularMarketTime":)" + t0, 4.227},
      {"daily ignores the chart previous close",
       R"("dataGranularity":"1d","chartPreviousClose":4.227,"regularMarketTime":)" + t0, 0},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    ASSERT_TRUE(ParseYahooChart(reply(c.meta, times, quote), kNow, s).ok()) << c.name;
    // The change-percent case is a floating division, so an exact compare could miss by a rounding
    // step.
    EXPECT_DOUBLE_EQ(s.prevClose, c.expected) << c.name;
  }
}

// The series offset is -18000. A lone period at that offset adds nothing, and a lone period at
// another offset is one change. Periods are sorted by start: 200 repeats 100's offset and merges,
// leaving starts 100 and 300. Periods nested more than five levels deep, or with string values,
// are ignored.
TEST(YahooChart, OffsetChangesOfTheTradingPeriods) {
  const struct {
    const char* name;
    std::string periods;
    std::vector<std::pair<std::int64_t, std::int32_t>> expected;
  } cases[] = {
      {"one period at the series offset", R"([[{"start":100,"gmtoffset":-18000}]])", {}},
      {"one period at another offset", R"([[{"start":100,"gmtoffset":-14400}]])", {{100, -14400}}},
      {"unsorted with a repeat",
       R"([[{"start":300,"gmtoffset":-14400}],[{"start":100,"gmtoffset":-18000}],[{"start":200,"gmtoffset":-18000}]])",
       {{100, -18000}, {300, -14400}}},
      {"deeper than five levels", R"([[[[[{"start":1,"gmtoffset":3600}]]]]])", {}},
      {"not numbers", R"([[{"start":"100","gmtoffset":-14400}]])", {}},
  };
  for (const auto& c : cases) {
    QuoteSeries s;
    const std::string meta = R"("gmtoffset":-18000,"tradingPeriods":)" + c.periods;
    // A single bar with only a close is enough for the parse to succeed, so only the periods vary.
    ASSERT_TRUE(ParseYahooChart(reply(meta, "1", R"("close":[1])"), kNow, s).ok()) << c.name;
    std::vector<std::pair<std::int64_t, std::int32_t>> got;
    for (const OffsetChange& z : s.offsets) got.emplace_back(z.start, z.offset);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// With no changes the series gmtoffset (3600) is returned. Times before the first change still
// take that change's offset, not gmtoffset. A change applies from its own start, so 199 gives
// -18000 and 200 gives -14400.
TEST(YahooChart, OffsetAtPicksTheChangeInForce) {
  QuoteSeries s;
  s.gmtoffset = 3600;
  EXPECT_EQ(OffsetAt(s, 5), 3600);
  s.offsets = {{100, -18000}, {200, -14400}};
  EXPECT_EQ(OffsetAt(s, 50), -18000);
  EXPECT_EQ(OffsetAt(s, 100), -18000);
  EXPECT_EQ(OffsetAt(s, 199), -18000);
  EXPECT_EQ(OffsetAt(s, 200), -14400);
  EXPECT_EQ(OffsetAt(s, 10000), -14400);
}

}  // namespace
}  // namespace pv
