#pragma once
#include <string>
#include <string_view>

namespace pv {

// Turns the raw bytes of a file or web reply into UTF-8: drops a UTF-8 BOM, reads UTF-16LE
// after FF FE, keeps valid UTF-8 as it is and reads anything else as Windows-1252.
std::string decodeTextFile(std::string_view bytes);
bool isValidUtf8(std::string_view text);
// Appends one code point (up to U+FFFF here; larger ones too) as UTF-8.
void appendUtf8(std::string& out, unsigned codePoint);

}  // namespace pv
