#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// Removes space, tab, CR, LF and UTF-8 no-break spaces at both ends.
std::string_view trimDirectoryBlanks(std::string_view text);

// The key a symbol is filed under: trimmed (space, tab, CR, LF, no-break space), upper-cased,
// with "-" and "/" as ".", so that BRK-B, brk/b and BRK.B meet.
std::string toDirectoryKey(std::string_view text);

// A typed text read as a symbol ("$msft" → "MSFT"), or "" when it cannot be one: 1 to 10
// characters of A-Z, 0-9 and at most one inner ".", starting with a letter.
std::string parseSymbolQuery(std::string_view text);

// Bytes from outside as UTF-8: kept when the whole text is strict UTF-8 (a NUL, which no name
// holds, becomes U+FFFD), else read as Windows-1252.
std::string decodeUtf8OrAnsi(std::string_view bytes);

// Bytes as UTF-8 with every faulty byte (and a NUL) as U+FFFD.
std::string decodeUtf8Replacing(std::string_view bytes);

// A query value for the lookup service: unreserved bytes kept, others as %XX; a space as "+"
// when `spaceAsPlus`, else as %20.
std::string encodeQueryValue(std::string_view text, bool spaceAsPlus);

// The symbols of a text that may hold several, split at blanks, "," and ";": each normalised,
// invalid ones and repeats dropped, in the order written.
std::vector<std::string> parseSymbolList(std::string_view text);

}  // namespace pv
