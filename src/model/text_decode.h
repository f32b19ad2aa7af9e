#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pv {

enum class Utf16Order { none, littleEndian, bigEndian };

// UTF-16 by its byte-order mark (FF FE, FE FF), or without one by the zero bytes of its first
// kilobyte: text in Latin letters leaves every high byte zero, always at the same side of its
// pairs, while binary data has zeros on both sides or none.
Utf16Order detectUtf16(std::string_view bytes);
// Turns the raw bytes of a file or web reply into UTF-8: drops a UTF-8 BOM, reads UTF-16 (see
// detectUtf16), keeps valid UTF-8 as it is and reads anything else as Windows-1252.
std::string decodeTextFile(std::string_view bytes);
bool isValidUtf8(std::string_view text);
// Every byte as its Windows-1252 character (the five unassigned ones as the C1 control).
std::string decodeCp1252(std::string_view bytes);
// Bytes in a UTF-8 sequence that starts with `lead`, as isValidUtf8 reads it (1 for ASCII);
// 0 for a byte that cannot start one.
size_t utf8SequenceLength(unsigned char lead);
// Appends one code point (up to U+FFFF here; larger ones too) as UTF-8.
void appendUtf8(std::string& out, unsigned codePoint);

}  // namespace pv
