// Any bytes as lastquotes.json: loading never crashes, every loaded quote is marked cached, and
// what the program writes back loads to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/quote_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pv::QuoteTable loaded;
  pv::readQuoteCache(std::string_view(reinterpret_cast<const char*>(data), size), loaded);
  for (const auto& [symbol, quote] : loaded.all())
    if (!quote.fromCache) std::abort();
  // A number too large for a double is written as null and dropped on the next load; from the
  // second generation on the text must be stable.
  pv::QuoteTable second;
  pv::readQuoteCache(pv::quoteCacheText(loaded), second);
  const std::string text = pv::quoteCacheText(second);
  pv::QuoteTable third;
  pv::readQuoteCache(text, third);
  if (pv::quoteCacheText(third) != text) std::abort();
  return 0;
}
