/*
 * Tests the parsers that turn each feed's reply body into quotes stamped with a given time. It
 * also covers how symbols are encoded into the request lists and the text shown for each
 * QuoteStatus. The parsers skip bad members one at a time but reject a reply whose overall shape
 * is wrong.
 */
#include "net/quote_replies.h"

#include <gtest/gtest.h>

#include "net/quote_feed.h"

namespace pv {
namespace {

// The time every parsed quote is stamped with.
constexpr std::int64_t kNow = 1700000000;

TEST(RealTime1Reply, ReadsQuotesAndDerivesChangeFromThePreviousClose) {
  QuoteTable quotes;
  // Keys are uppercased, with a leading $ dropped and a space read as a dot, and numbers may come
  // as strings. Bytes after the closing brace are ignored, and fields that are null, empty, arrays
  // or objects count as absent.
  const std::string body =
      R"({"aapl":{"Outcome":"Success","Last":"12.5","PreviousClose":10},)"
      R"("MSFT":{"Last":400,"Change":-4,"PercentChange":"-0.99","Open":401,"High":"405.5","Low":399,"Volume":1e6},)"
      R"("ZERO":{"Last":5,"PreviousClose":0},)"
      R"("$brk b":{"Last":1,"Change":null,"Open":"","High":[1],"Low":{}}} trailing bytes)";
  ASSERT_EQ(parseRealTime1Reply(body, kNow, quotes), QuoteStatus::ok);
  ASSERT_EQ(quotes.size(), 4u);
  const Quote& a = *quotes.find("AAPL");
  EXPECT_DOUBLE_EQ(a.last, 12.5);
  // Change is Last minus PreviousClose, 12.5 - 10 = 2.5, and the percent is 2.5 / 10 × 100 = 25.
  EXPECT_DOUBLE_EQ(a.change, 2.5);
  EXPECT_DOUBLE_EQ(a.changePercent, 25);
  EXPECT_FALSE(a.hasOpen || a.hasHigh || a.hasLow || a.hasVolume);
  EXPECT_EQ(a.time, kNow);
  EXPECT_FALSE(a.fromCache);
  const Quote& m = *quotes.find("MSFT");
  EXPECT_DOUBLE_EQ(m.changePercent, -0.99);
  EXPECT_TRUE(m.hasOpen && m.hasHigh && m.hasLow && m.hasVolume);
  EXPECT_DOUBLE_EQ(m.high, 405.5);
  EXPECT_DOUBLE_EQ(m.volume, 1e6);
  // A previous close of 0 still gives a change of 5 but a percent of 0 instead of a division by
  // zero.
  EXPECT_DOUBLE_EQ(quotes.find("ZERO")->change, 5);
  EXPECT_DOUBLE_EQ(quotes.find("ZERO")->changePercent, 0);
  const Quote& b = *quotes.find("BRK.B");
  EXPECT_DOUBLE_EQ(b.change, 0);
  EXPECT_FALSE(b.hasOpen || b.hasHigh || b.hasLow);
}

TEST(RealTime1Reply, MembersThatAreNoQuotesAreSkipped) {
  QuoteTable quotes;
  // Skipped are a non-Success or non-string Outcome, Type error, a missing Last, a non-object, and
  // the name !!. An unreadable Last still counts as 0, and h overwrites H because both become H.
  const std::string body =
      R"({"A":{"Outcome":"Failure","Last":1},"B":{"Outcome":1,"Last":1},"C":{"Type":"error","Last":1},)"
      R"("D":{"Close":1},"E":[1],"F":{"Last":"abc"},"!!":{"Last":3},"G":{"Type":"stock","Last":2},)"
      R"("H":{"Last":1},"h":{"Last":9}})";
  ASSERT_EQ(parseRealTime1Reply(body, kNow, quotes), QuoteStatus::ok);
  EXPECT_EQ(quotes.size(), 3u);
  EXPECT_DOUBLE_EQ(quotes.find("F")->last, 0);
  EXPECT_DOUBLE_EQ(quotes.find("G")->last, 2);
  EXPECT_DOUBLE_EQ(quotes.find("H")->last, 9);
  QuoteTable none;
  // A reply of errors only is still ok, just empty.
  EXPECT_EQ(parseRealTime1Reply(R"({"A":{"Type":"error"}})", kNow, none), QuoteStatus::ok);
  EXPECT_TRUE(none.empty());
}

TEST(RealTime1Reply, RepliesThatAreNoObjectAreInvalid) {
  // Anything but one complete top-level object is invalid, including an array holding an object
  // and a string that contains a brace.
  for (const char* body : {"[]", "", "no braces", R"({"A":{"Last":1})", "{\"A\":}", "[{}]", "\"}\""}) {
    QuoteTable quotes;
    EXPECT_EQ(parseRealTime1Reply(body, kNow, quotes), QuoteStatus::invalidData) << body;
  }
}

TEST(RealTime2Reply, ReadsPricesAndDerivesThePercent) {
  QuoteTable quotes;
  // A leading $ or ! is dropped and names are uppercased. Items without a price or a string name,
  // non-objects, and the bare $ are skipped, leaving four quotes.
  const std::string body =
      R"({"status":200,"data":[{"name":"$BRK.B","price":400,"chg":-4,"volume":null},)"
      R"({"name":"!msft","price":"10","change":1.5,"volume":"12000"},)"
      R"({"name":"$FLAT","price":4,"chg":4},{"name":"$NOCHG","price":4},)"
      R"({"name":"$NOPRICE","chg":1},{"name":7,"price":1},{"price":1},"junk",{"name":"$","price":1}]})";
  ASSERT_EQ(parseRealTime2Reply(body, kNow, quotes), QuoteStatus::ok);
  ASSERT_EQ(quotes.size(), 4u);
  const Quote& b = *quotes.find("BRK.B");
  EXPECT_DOUBLE_EQ(b.last, 400);
  EXPECT_DOUBLE_EQ(b.change, -4);
  // chg is the change from the previous price, so the previous price is 400 - (-4) = 404 and the
  // percent is -4 / 404 × 100 ≈ -0.990099. For FLAT the previous price is 0, which gives a percent
  // of 0.
  EXPECT_NEAR(b.changePercent, -0.990099, 1e-6);
  EXPECT_FALSE(b.hasVolume || b.hasOpen || b.hasHigh || b.hasLow);
  const Quote& m = *quotes.find("MSFT");
  // The change key, unlike chg, is taken as the percent itself, and a quoted volume is read as a
  // number.
  EXPECT_DOUBLE_EQ(m.changePercent, 1.5);
  EXPECT_TRUE(m.hasVolume);
  EXPECT_DOUBLE_EQ(m.volume, 12000);
  EXPECT_DOUBLE_EQ(quotes.find("FLAT")->changePercent, 0);
  EXPECT_DOUBLE_EQ(quotes.find("NOCHG")->change, 0);
}

TEST(RealTime2Reply, RepliesWithoutADataArrayAreInvalid) {
  // Unlike the first feed's parser, trailing text after the object is invalid here, and data must
  // be an array; an empty array is ok.
  for (const char* body : {"[]", R"({"data":{}})", R"({"status":200})", R"({"data":[)", R"({"data":[]} x)"}) {
    QuoteTable quotes;
    EXPECT_EQ(parseRealTime2Reply(body, kNow, quotes), QuoteStatus::invalidData) << body;
  }
  QuoteTable quotes;
  EXPECT_EQ(parseRealTime2Reply(R"({"data":[]})", kNow, quotes), QuoteStatus::ok);
}

TEST(SymbolEncoding, KeepsSafeBytesAndEscapesTheRest) {
  // Empty symbols are dropped; letters, digits, . and - stay, and every other byte becomes %XX
  // with upper-case hex.
  EXPECT_EQ(encodeSymbolList({"AAPL", "", "BRK.B", "^GSPC", "EURUSD=X", "A-B", "\xC3\xA9"}),
            "AAPL,BRK.B,%5EGSPC,EURUSD%3DX,A-B,%C3%A9");
  // The prefix goes before each symbol, not once before the list.
  EXPECT_EQ(encodeSymbolList({"A", "B"}, "$"), "$A,$B");
  EXPECT_EQ(encodeSymbolList({"", ""}), "");
}

TEST(QuoteStatusText, NamesEveryFailure) {
  EXPECT_EQ(quoteStatusText(QuoteStatus::ok, 200), "");
  EXPECT_EQ(quoteStatusText(QuoteStatus::noSession, 0), "Internet connection failed");
  EXPECT_EQ(quoteStatusText(QuoteStatus::connectFailed, 0),
            "Failed to connect to the quotes server - check your internet connection");
  EXPECT_EQ(quoteStatusText(QuoteStatus::readFailed, 200), "Failed to read data from the quotes server");
  EXPECT_EQ(quoteStatusText(QuoteStatus::httpStatus, 403), "The quotes server returned HTTP 403");
  // The HTTP text shows the number as given, even 0.
  EXPECT_EQ(quoteStatusText(QuoteStatus::httpStatus, 0), "The quotes server returned HTTP 0");
  EXPECT_EQ(quoteStatusText(QuoteStatus::invalidData, 200), "The quotes server returned invalid data");
}

}  // namespace
}  // namespace pv
