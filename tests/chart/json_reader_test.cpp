/*
 * Tests the JSON reader through ParseJson and the lookup helpers. The areas covered are error
 * messages that name the failing step with an offset, blanks around the document, the nesting
 * limit, number conversion, string escapes, member order and lookups that find nothing. ParseJson
 * returns false and fills its error text on failure. Most tests parse a literal text and compare
 * either that error or the value read.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "chart/json_reader.h"

namespace pv {
namespace {

// Folds success and failure into one string, so a single EXPECT_EQ checks both the outcome and the
// exact message.
std::string parseError(std::string_view text) {
  JsonValue value;
  std::string error;
  return ParseJson(text, value, error) ? "ok" : error;
}

// Offsets count bytes from the start of the text. "{} x" reports offset 3, where the x stands
// after the blank is skipped. "tru" reports 0, the start of the unfinished literal.
TEST(JsonReader, FailuresNameTheStepAndTheOffset) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"{} x", "trailing characters at offset 3"},
      {"[1,]", "bad number at offset 3"},
      {"[1 2]", "expected , or ] at offset 3"},
      {"tru", "syntax error at offset 0"},
      {"[true, nul]", "syntax error at offset 7"},
      {"True", "bad number at offset 0"},
      {"", "unexpected end at offset 0"},
      {"  ", "unexpected end at offset 2"},
      {"[", "unexpected end at offset 1"},
      {"[1", "expected , or ] at offset 2"},
      {"-", "bad number at offset 1"},  // the "-" was read; the digit is missing after it
      {"-x", "bad number at offset 1"},
      {"[-]", "bad number at offset 2"},
      {"[1, -foo]", "bad number at offset 5"},
      {"\"abc", "unterminated string at offset 4"},
      {"\"ab\\", "unterminated string at offset 4"},
      {"\"a\\x\"", "bad escape at offset 2"},
      {"\"\\u12G4\"", "bad \\u escape at offset 1"},
      {"\"\\u12\"", "bad \\u escape at offset 1"},
      {"\"\\uD83D\\u12G4\"", "bad surrogate at offset 7"},
      {"{1:2}", "expected key at offset 1"},
      {"{\"a\":1,}", "expected key at offset 7"},
      {"{\"a\" 1}", "expected : at offset 5"},
      {"{\"a\":1 \"b\":2}", "expected , or } at offset 7"},
      {"{\"a\":", "unexpected end at offset 5"},
  };
  // The input text is streamed with each failure, so the failing case can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(parseError(c.text), c.error) << c.text;
}

TEST(JsonReader, BlanksAroundTheDocumentAreRead) {
  JsonValue value;
  std::string error;
  // Spaces, tabs, carriage returns and line feeds are accepted on both sides of the value.
  ASSERT_TRUE(ParseJson(" \t\r\n{} \n", value, error)) << error;
  EXPECT_TRUE(value.isObject());
  EXPECT_EQ(value.count(), 0u);
  // A form feed is no blank here.
  EXPECT_EQ(parseError("{}\f"), "trailing characters at offset 2");
}

TEST(JsonReader, NestingStopsBelowTheLimit) {
  const auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
  // 257 nested arrays parse. The 258th opening bracket, at offset 257, is refused.
  EXPECT_EQ(parseError(nested(257)), "ok");
  EXPECT_EQ(parseError(nested(258)), "nesting too deep at offset 257");
}

// Uses EXPECT rather than ASSERT, so it still returns the value's number after a failed parse.
double readNumber(const std::string& text) {
  JsonValue value;
  std::string error;
  EXPECT_TRUE(ParseJson(text, value, error)) << text << ": " << error;
  EXPECT_TRUE(value.isNumber()) << text;
  return value.number();
}

TEST(JsonReader, NumbersOutsideTheUsualShapeFollowTheRules) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1e400", inf},     {"-1e400", -inf},  {"1e-400", 0.0}, {"0.0000001e-320", 0.0},
      {"1.5.5", 1.5},     {"1.5.5e2", 1.5},  {"2-3", 2.0},    {"1e5e", 100000.0},
      {"-0", -0.0},       {"17", 17.0},      {"1E+2", 100.0}, {"12.5e-1", 1.25},
  };
  for (const auto& c : cases) {
    const double value = readNumber(c.text);
    EXPECT_EQ(value, c.expected) << c.text;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared separately for "-0" and
    // the cases that underflow.
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
  }
}

// Prices as a chart reply carries them: every one must be the double nearest to its text.
TEST(JsonReader, PricesAreTheNearestDoubles) {
  // A fixed seed gives the same 20000 texts on every run.
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<long long> mantissa(1, 99999999999LL);
  std::uniform_int_distribution<int> decimals(0, 16);
  std::string array = "[";
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(mantissa(random));
    // Capping the places at one fewer than the digit count keeps at least one digit before the
    // point.
    const int places = std::min<int>(decimals(random), static_cast<int>(digits.size()) - 1);
    if (places > 0) digits.insert(digits.size() - static_cast<size_t>(places), ".");
    texts.push_back(digits);
    array += (i ? "," : "") + digits;
  }
  array += "]";
  JsonValue value;
  std::string error;
  ASSERT_TRUE(ParseJson(array, value, error)) << error;
  ASSERT_EQ(value.count(), texts.size());
  int differing = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    double expected = 0;
    // std::from_chars yields the nearest double to the text, so it serves as the reference.
    std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
    const double actual = value[i].number();
    // Compares bit patterns, not values, so two doubles count as equal only if they are identical.
    if (std::memcmp(&expected, &actual, sizeof actual) != 0) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

std::string readString(const std::string& json) {
  JsonValue value;
  std::string error;
  EXPECT_TRUE(ParseJson(json, value, error)) << json << ": " << error;
  return std::string(value.string());
}

// A lone high surrogate, a lone low surrogate, or a high surrogate followed by a non-surrogate
// each yield the same three-byte sequence, and the following character is kept. A raw tab and a
// raw high byte pass through as they stand.
TEST(JsonReader, EscapesDecodeToUtf8) {
  const struct {
    const char* json;
    std::string bytes;
  } cases[] = {
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D")", "\xEF\xBF\xBD"},
      {R"("\uD83Da")", "\xEF\xBF\xBD" "a"},
      {R"("\uDE00")", "\xEF\xBF\xBD"},
      {R"("\uD83D\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\uD83D\uD83D")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
      {R"("\u0000")", std::string(1, '\0')},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {"\"tab\there \xFF\"", "tab\there \xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(readString(c.json), c.bytes) << c.json;
}

// Member lookup on a number, a null or a missing name, and index lookup past the end or on a
// string, all return the address of sharedNullValue. Chained lookups therefore need no checks
// between steps.
TEST(JsonReader, LookupsThatFindNothingGiveTheSharedNull) {
  JsonValue doc;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"n":5,"s":"text","z":null,"a":[1,{"k":true}]})", doc, error)) << error;
  const JsonValue& null = sharedNullValue();
  EXPECT_EQ(&JsonMember(JsonMember(doc, "n"), "x"), &null);
  EXPECT_EQ(&JsonMember(JsonMember(doc, "z"), "x"), &null);
  EXPECT_EQ(&JsonMember(doc, "missing"), &null);
  EXPECT_EQ(&JsonMember(doc, "a")[7], &null);
  EXPECT_EQ(&JsonMember(doc, "s")[0], &null);
  // A string reports a count of zero, so count only measures arrays and objects here.
  EXPECT_EQ(JsonMember(doc, "s").count(), 0u);
  EXPECT_EQ(JsonMember(doc, "a").count(), 2u);
  EXPECT_TRUE(JsonMember(JsonMember(doc, "a")[1], "k").boolean());
  EXPECT_EQ(doc.count(), 4u);
}

TEST(JsonReader, MembersAreOrderedByNameAndARepeatedNameKeepsItsLastValue) {
  JsonValue doc;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"b":1,"a":2,"c":3,"a":4,"B":5})", doc, error)) << error;
  std::string names;
  for (const auto& [name, value] : doc.members()) names += name + "=" + std::to_string(int(value.number())) + " ";
  // Members come back sorted by name bytes, so "B" sorts before "a". The repeated "a" keeps its
  // later value 4 and appears once.
  EXPECT_EQ(names, "B=5 a=4 b=1 c=3 ");
  EXPECT_EQ(JsonMember(doc, "a").number(), 4);
}

}  // namespace
}  // namespace pv
