// The listed-symbol file reader and what is built on it: no crash, and the directory keeps its
// promises (one entry per symbol, in order; suggestions within the maximum, valid UTF-8).
#include "model/text_decode.h"
#include "symbols/company_name.h"
#include "symbols/symbol_directory.h"
#include "symbols/symbol_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes as either file; the other file's header in front of the second copy lets
  // the fuzzer reach its lines too.
  const std::string other = "ACT Symbol|Security Name|ETF|Test Issue\n" + std::string(text);
  const pv::CSymbolDirectory directory(text, other, 0);
  const auto& entries = directory.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].symbol.empty() || (i > 0 && !(entries[i - 1].symbol < entries[i].symbol))) std::abort();
    if (!pv::isValidUtf8(entries[i].name) || (entries[i].isEtf && entries[i].isSpecial)) std::abort();
    if (pv::toDirectoryKey(entries[i].symbol) == entries[i].symbol && directory.find(entries[i].symbol) != &entries[i])
      std::abort();
  }
  const std::string_view typed = text.substr(0, 12);
  if (directory.suggest(typed, 10).size() > 10) std::abort();
  (void)directory.lookupCompanyName(typed);
  if (!pv::isValidUtf8(pv::cleanCompanyName(pv::decodeTextFile(text)))) std::abort();
  return 0;
}
