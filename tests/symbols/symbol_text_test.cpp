// Keys, typed queries, text from outside and query values.
#include <gtest/gtest.h>

#include "symbols/symbol_text.h"

namespace pv {
namespace {

TEST(SymbolText, DirectoryKeysMeetAcrossSpellings) {
  // Blanks are trimmed, letters upper-cased, and "-" and "/" become ".".
  EXPECT_EQ(toDirectoryKey(" brk-b\t"), "BRK.B");
  // The leading no-break space U+00A0, as UTF-8, is trimmed like an ASCII blank.
  EXPECT_EQ(toDirectoryKey("\xC2\xA0"
                           "brk/b\r\n"),
            "BRK.B");
  // A "$" inside the symbol is kept in the key.
  EXPECT_EQ(toDirectoryKey("aa$b"), "AA$B");
}

TEST(SymbolText, TypedQueriesThatCanBeSymbols) {
  const struct {
    const char* typed;
    const char* symbol;
  } cases[] = {
      {"$msft", "MSFT"},
      {" brk-b ", "BRK.B"},
      {"bf/a", "BF.A"},
      {"a", "A"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"ABCDEFGHIJK", ""},
      {"1ABC", ""},
      {"ABC.", ""},
      {"A.B.C", ""},
      {"apple inc", ""},
      {"$$MSFT", ""},
      {"", ""},
      {"AB%", ""},
  };
  // Per the cases: one leading "$" is dropped, and up to ten characters are allowed, starting with
  // a letter. One inner "." is allowed, but not a trailing one or two of them. Blanks and "%" make
  // the text no symbol.
  for (const auto& c : cases) EXPECT_EQ(parseSymbolQuery(c.typed), c.symbol) << c.typed;
}

TEST(SymbolText, OutsideBytesAreUtf8OnlyWhenStrictlyValid) {
  const struct {
    const char* bytes;
    size_t size;
    const char* text;
  } cases[] = {
      {"Caf\xC3\xA9", 5, "Caf\xC3\xA9"},                                    // valid UTF-8 stays
      {"Caf\xE9", 4, "Caf\xC3\xA9"},                                        // a lone E9 is Windows-1252
      {"\x80uro", 4, "\xE2\x82\xACuro"},                                    // 80 is the euro sign there
      {"\xC0\xAF", 2, "\xC3\x80\xC2\xAF"},                                  // overlong form
      {"\xED\xA0\x80", 3, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                  // a surrogate
      {"\xF4\x90\x80\x80", 4, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // above U+10FFFF
      {"A\0B", 3,
       "A\xEF\xBF\xBD"
       "B"},  // NUL in UTF-8
  };
  // Any byte sequence that is not strict UTF-8 makes the whole text read as Windows-1252, each
  // byte converted alone: C0 AF becomes C3 80 C2 AF. A NUL in valid UTF-8 becomes U+FFFD.
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8OrAnsi(std::string_view(c.bytes, c.size)), c.text) << c.bytes;
  // Here only the invalid FF byte is replaced with U+FFFD, and the valid bytes around it stay.
  EXPECT_EQ(decodeUtf8Replacing("AB\xFF"
                                "C"),
            "AB\xEF\xBF\xBD"
            "C");
}

TEST(SymbolText, QueryValuesKeepOnlyUnreservedBytes) {
  // false encodes a space as %20 and true as "+". Letters, digits and "-", ".", "_", "~" pass
  // unchanged, while "&", "=" and "/" are escaped.
  EXPECT_EQ(encodeQueryValue("general electric", false), "general%20electric");
  EXPECT_EQ(encodeQueryValue("general electric", true), "general+electric");
  EXPECT_EQ(encodeQueryValue("a&b=c/d~e_f.g-h", false), "a%26b%3Dc%2Fd~e_f.g-h");
  EXPECT_EQ(encodeQueryValue("Soci\xC3\xA9t\xC3\xA9", true), "Soci%C3%A9t%C3%A9");
}

TEST(SymbolText, SymbolListsSplitAtBlanksCommasAndSemicolons) {
  const struct {
    const char* text;
    std::vector<std::string> symbols;
  } cases[] = {
      {"aapl, msft;brk.b\tGE\r\nF", {"AAPL", "MSFT", "BRK.B", "GE", "F"}},
      {"AAPL aapl $aapl", {"AAPL"}},   // repeats after normalising
      {"AA?PL, , MSFT", {"MSFT"}},      // an invalid part is dropped, empty parts too
      {"brk-b", {"BRK.B"}},
      {"", {}},
  };
  // Each part is normalised as a typed query. Invalid and empty parts are dropped, and repeats are
  // kept once, in first-seen order.
  for (const auto& c : cases) EXPECT_EQ(parseSymbolList(c.text), c.symbols) << c.text;
}

}  // namespace
}  // namespace pv
