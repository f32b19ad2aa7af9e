#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// Removes bytes <= 0x20 at both ends, then UTF-8 no-break spaces (C2 A0) at both ends.
std::string trimText(std::string_view text);
// trimView's work once an end may have something to trim.
std::string_view trimBlankEnds(std::string_view text);
// Most texts have nothing to trim, which their first and last bytes show; as this runs for
// every cell of a broker file, that check is made in place.
inline std::string_view trimView(std::string_view text) {
  const auto mayTrim = [](char c, char nbspByte) { return static_cast<unsigned char>(c) <= 0x20 || c == nbspByte; };
  if (text.empty() || (!mayTrim(text.front(), '\xC2') && !mayTrim(text.back(), '\xA0'))) return text;
  return trimBlankEnds(text);
}
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
// Splits at every '\n'; a '\r' before it stays in the piece.
std::vector<std::string> splitLines(std::string_view text);
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// At most `maxBytes` of the text, never ending inside a UTF-8 character.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

// Reads money and counts as users and brokers write them: "(1,234.50)", "$-5", "12%".
std::optional<double> parseNumber(std::string_view text, bool commaIsDecimal = false);
// The cleaned upper-case symbol, or "" when the text is no valid symbol.
std::string normalizeSymbol(std::string_view text);
// A file name made from a title: each of / \ : * ? " < > | becomes a space.
std::string fileNameFrom(const std::string& title);

}  // namespace pv
