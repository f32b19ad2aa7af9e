#include "model/text_decode.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(DecodeTextFile, KnownEncodings) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xEF\xBB\xBFSymbol", "Symbol"},
      {std::string("\xFF\xFE" "A\0\xE9\0\xAC\x20", 8), "A\xC3\xA9\xE2\x82\xAC"},
      {std::string("\xFF\xFE" "A\0B", 5), "A"},  // a half unit at the end is dropped
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\x80\x81\x9F\xA0\xFF", "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(decodeTextFile(cases[i].first), cases[i].second) << i;
  // Two bytes are too short to be a byte-order mark, and broken UTF-8 besides.
  EXPECT_EQ(decodeTextFile("\xEF\xBB"), "\xC3\xAF\xC2\xBB");
}

// UTF-16 of Latin-1 text, without a byte-order mark unless one is given.
std::string utf16(std::string_view latin1, bool bigEndian) {
  std::string out;
  for (char c : latin1) {
    const char units[2] = {c, '\0'};
    out += bigEndian ? std::string{units[1], units[0]} : std::string{units[0], units[1]};
  }
  return out;
}

TEST(DecodeTextFile, Utf16WithoutAMarkIsRecognisedByItsZeroBytes) {
  const std::string text = "Date,Symbol,Name\r\n2024-01-02,AAA,Caf\xE9 Corp\r\n";
  const std::string utf8 = "Date,Symbol,Name\r\n2024-01-02,AAA,Caf\xC3\xA9 Corp\r\n";
  EXPECT_EQ(decodeTextFile(utf16(text, false)), utf8);
  EXPECT_EQ(decodeTextFile(utf16(text, true)), utf8);
  EXPECT_EQ(decodeTextFile("\xFE\xFF" + utf16(text, true)), utf8);
  EXPECT_EQ(detectUtf16(utf16(text, false)), Utf16Order::littleEndian);
  EXPECT_EQ(detectUtf16(utf16(text, true)), Utf16Order::bigEndian);
  // Zero bytes in both halves, or too few of them, are no UTF-16 text.
  EXPECT_EQ(detectUtf16(std::string(64, '\0') + "text"), Utf16Order::none);
  EXPECT_EQ(detectUtf16(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), Utf16Order::none);
  EXPECT_EQ(detectUtf16("plain text"), Utf16Order::none);
  EXPECT_EQ(detectUtf16(std::string("a,b\0c", 5)), Utf16Order::none);
}

TEST(DecodeTextFile, OneBadByteTurnsTheWholeFileIntoWindows1252) {
  EXPECT_EQ(decodeTextFile("caf\xC3\xA9 and \xE9"), "caf\xC3\x83\xC2\xA9 and \xC3\xA9");
}

TEST(DecodeTextFile, UnpairedSurrogatesAreKeptOneByOne) {
  const std::string bytes("\xFF\xFE\x3D\xD8\x00\xDE", 6);  // U+1F600 as a surrogate pair
  EXPECT_EQ(decodeTextFile(bytes), "\xED\xA0\xBD\xED\xB8\x80");
}

}  // namespace
}  // namespace pv
