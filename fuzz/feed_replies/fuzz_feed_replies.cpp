// Any bytes as a reply of either quote feed (the first byte picks the feed): parsing never
// crashes, a refused reply adds nothing, and every quote kept is stamped and normalised.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/text_utils.h"
#include "net/quote_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::int64_t kNow = 1700000000;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  pv::QuoteTable quotes;
  const pv::QuoteStatus status =
      data[0] & 1 ? pv::parseRealTime2Reply(body, kNow, quotes) : pv::parseRealTime1Reply(body, kNow, quotes);
  if (status != pv::QuoteStatus::ok && (status != pv::QuoteStatus::invalidData || !quotes.empty())) std::abort();
  for (const auto& [symbol, quote] : quotes.all()) {
    if (symbol.empty() || pv::normalizeSymbol(symbol) != symbol || quote.time != kNow || quote.fromCache) std::abort();
    for (const double value :
         {quote.last, quote.change, quote.changePercent, quote.open, quote.high, quote.low, quote.volume})
      if (!std::isfinite(value)) std::abort();
  }
  return 0;
}
