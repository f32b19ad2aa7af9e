// The lookup service's reply readers: no crash; never more than asked for, everything valid
// UTF-8. The search's symbols are unique, normalised and without blanks, its names without tabs;
// the popup's symbols are 1 to 20 characters without blanks, markup or quotes.
#include "model/text_decode.h"
#include "model/text_utils.h"
#include "symbols/lookup_reply.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const size_t limit : {size_t{10}, size_t{1000}}) {
    const auto matches = pv::parseLookupReply(body, limit);
    if (matches.size() > limit) std::abort();
    std::set<std::string> seen;
    for (const pv::LookupMatch& m : matches) {
      if (m.symbol.empty() || pv::normalizeSymbol(m.symbol) != m.symbol || !seen.insert(m.symbol).second) std::abort();
      if (m.name.find('\t') != std::string::npos || !pv::isValidUtf8(m.name)) std::abort();
    }
    for (const pv::LookupMatch& row : pv::parseSuggestionReply(body, limit)) {
      if (row.symbol.empty() || row.symbol.size() > 20 || row.symbol.find_first_of(" \t<>\"") != std::string::npos)
        std::abort();
      if (row.name.find('<') != std::string::npos || !pv::isValidUtf8(row.name) || !pv::isValidUtf8(row.symbol))
        std::abort();
    }
    if (pv::parseSuggestionReply(body, limit).size() > limit) std::abort();
  }
  return 0;
}
