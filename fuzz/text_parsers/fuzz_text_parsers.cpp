// The text helpers that read user and file input: no crash, and their promises hold.
#include "model/day_number.h"
#include "model/text_decode.h"
#include "model/text_utils.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)pv::parseNumber(text, false);
  (void)pv::parseNumber(text, true);
  const std::string symbol = pv::normalizeSymbol(text);
  if (!symbol.empty() && (symbol.size() > 20 || pv::normalizeSymbol(symbol) != symbol)) std::abort();
  const pv::DayNumber date = pv::parseDate(text);
  if (date != 0 && pv::parseDate(pv::formatDate(date)) != date) std::abort();
  if (!pv::isValidUtf8(pv::decodeTextFile(text))) std::abort();
  return 0;
}
