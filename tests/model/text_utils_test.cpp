/*
 * Checks the text helpers that read user and broker input: number parsing, symbol cleanup, date
 * conversion to day numbers and back, and trimming, splitting and replacing. Most checks are
 * tables of input and expected output, traced with the input so a failing row names itself. Dates
 * are day numbers counted from 1970-01-01, where 0 is reserved to mean "no date".
 */
#include "model/day_number.h"
#include "model/text_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pv {
namespace {

// With comma set to true, "," is the decimal mark, so "1.234,50" reads 1234.5. Parentheses mean
// negative, "$" and "%" are dropped, and "1.2.3" keeps its leading 1.2 while "12x" is refused.
TEST(ParseNumber, ReadsWhatBrokersAndUsersWrite) {
  struct Case {
    const char* text;
    bool comma;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"(1,234.50)", false, -1234.5}, {"1.234,50", true, 1234.5}, {"$-5", false, -5.0},
      {"12%", false, 12.0},           {"--5", false, 5.0},        {"1e5", false, 100000.0},
      {"\xC2\xA0 42 \xC2\xA0", false, 42.0}, {"+3.5", false, 3.5}, {"1.2.3", false, 1.2},
      {"n/a", false, std::nullopt},   {"", false, std::nullopt},  {"abc", false, std::nullopt},
      {"e5", false, std::nullopt},    {"NaN", false, std::nullopt}, {"-", false, std::nullopt},
      {"$", false, std::nullopt},     {"12x", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = parseNumber(c.text, c.comma);
    // ASSERT stops the row before *c.expected could be read from an empty optional.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.expected);
    }
  }
}

// An exponent past the double range yields infinity rather than nullopt.
TEST(ParseNumber, HugeExponentOverflowsToInfinity) {
  const auto value = parseNumber("1e999");
  ASSERT_TRUE(value);
  EXPECT_TRUE(std::isinf(*value));
}

// Symbols are uppercased, "/" and spaces become ".", and a leading "$" and trailing "*" are
// dropped. An empty result means refused: 21 letters, a price-like "12.50", a leading dot, "_", a
// lone "$" or non-ASCII text.
TEST(NormalizeSymbol, CleansOrRejects) {
  const std::pair<const char*, const char*> cases[] = {
      {"brk/b", "BRK.B"}, {"$aapl", "AAPL"}, {"^gspc", "^GSPC"}, {"EURUSD=X", "EURUSD=X"},
      {"A B", "A.B"},     {"msft**", "MSFT"}, {"1234", "1234"},  {"  spy ", "SPY"},
      {"ABCDEFGHIJKLMNOPQRSTU", ""}, {"12.50", ""}, {".A", ""}, {"A_B", ""}, {"$", ""}, {"caf\xC3\xA9", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(normalizeSymbol(text), expected) << text;
}

TEST(Dates, MakeDateValidatesAndKeepsZeroFree) {
  // 1970-01-01 would be day 0, which is reserved, so it shares day 1 with 1970-01-02.
  EXPECT_EQ(makeDate(1970, 1, 1), 1);
  EXPECT_EQ(makeDate(1970, 1, 2), 1);
  EXPECT_EQ(makeDate(2023, 2, 29), 0);
  EXPECT_EQ(makeDate(1899, 12, 31), 0);
  EXPECT_EQ(makeDate(2201, 1, 1), 0);
  EXPECT_NE(makeDate(2024, 2, 29), 0);
  EXPECT_NE(makeDate(2000, 2, 29), 0);
  EXPECT_EQ(makeDate(1900, 2, 29), 0);
  EXPECT_EQ(makeDate(2024, 1, 15), 19737);
  EXPECT_EQ(makeDate(1900, 1, 1), -25567);
}

TEST(Dates, SplitIsTheInverseOfMake) {
  // Stepping by 37 from -25567 lands exactly on 0 after 691 steps. splitDate gives 1970-01-01 for
  // it, which makes back into 1, hence the d == 0 case.
  for (DayNumber d = makeDate(1900, 1, 1); d <= makeDate(2200, 12, 31); d += 37) {
    int y = 0, m = 0, day = 0;
    splitDate(d, y, m, day);
    EXPECT_EQ(makeDate(y, m, day), d == 0 ? 1 : d);
  }
}

TEST(Dates, ParseAndFormat) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-01-15", "2024-01-15"}, {" 20240105 ", "2024-01-05"}, {"20240115120000[-5:EST]", "2024-01-15"},
      {"2024-1-5", ""},            {"2024-13-01", ""},           {"2024-02-30", ""},
      {"2024/01/15", ""},          {"abcd-ef-gh", ""},           {"", ""},
      {"1900-01-01", "1900-01-01"}, {"2200-12-31", "2200-12-31"}, {"2000-10-20", "2000-10-20"},
  };
  // A rejected date parses to 0, and formatDate(0) is "". Compact forms may carry a time and zone
  // suffix, but unpadded or slash forms are refused.
  for (const auto& [text, expected] : cases) EXPECT_EQ(formatDate(parseDate(text)), expected) << text;
  EXPECT_EQ(formatDate(0), "");
}

TEST(TextHelpers, TrimSplitReplace) {
  EXPECT_EQ(trimText("\t x \r\n"), "x");
  EXPECT_EQ(trimText("\xC2\xA0\xC2\xA0y\xC2\xA0"), "y");
  // Only "\n" splits, so "\r" stays on the line, and a final newline yields a trailing empty line.
  EXPECT_EQ(splitLines("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
  // Inserted text is not searched again, so each of the three "a"s becomes "aa" once.
  EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(replaceAll("abcabc", "bc", ""), "aa");
  EXPECT_TRUE(equalsNoCase("NoSplash", "nosplash"));
  EXPECT_EQ(upperAscii("caf\xC3\xA9"), "CAF\xC3\xA9");
}

}  // namespace
}  // namespace pv
