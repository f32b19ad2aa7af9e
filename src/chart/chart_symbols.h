#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// One symbol as typed: blanks and control bytes dropped, letters upper-cased; "" when a byte
// other than A-Z, 0-9, "-", ".", "=", "^", "_" remains or the result is not 1 to 20 long.
std::string NormalizeChartSymbol(std::string_view part);
// The valid symbols of a typed list (separated by blanks, "," or ";"), first occurrence kept.
std::vector<std::string> ParseSymbolList(std::string_view text);
// The symbol box's text with `found` added: trimmed, trailing commas dropped, then ", " and
// `found` (just `found` when the box was empty).
std::string AppendSymbolText(std::string_view text, std::string_view found);
// The chart service writes class shares with a dash: BRK.B is asked for as BRK-B.
std::string chartServiceSymbol(std::string_view symbol);

}  // namespace pv
