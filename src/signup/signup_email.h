#pragma once
#include <string>
#include <string_view>

namespace pv {

// Blanks (space, tab, CR, LF) trimmed from both ends, A-Z lower-cased.
std::string normalizeEmail(std::string_view text);

// A plain address (of a normalised text): one "@", a local part of 1 to 64 bytes without a
// leading, trailing or doubled ".", a dotted domain of a-z, 0-9 and "-" labels; printable ASCII
// only, without ( ) < > [ ] , ; : \ and the double quote; at most 254 bytes.
bool isValidEmail(std::string_view address);

}  // namespace pv
