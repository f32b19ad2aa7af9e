#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/quote.h"
#include "net/quote_status.h"

namespace pv {

class HttpClient;

// The "DataFeed" setting.
enum class QuoteFeed {
  automatic = 0,  // Real Time #1, falling back to Real Time #2 per batch
  realTime1 = 1,
  realTime2 = 2,
};

// One batch's answer: its own table, the status and the HTTP status of the request that
// decided it (0 when no status was read).
struct QuoteBatch {
  QuoteTable quotes;
  QuoteStatus status = QuoteStatus::ok;
  long httpStatus = 0;
};

// How long a quote request may take. The idle time-out is the feeds' 5 s; the whole transfer is
// capped too, so that a server trickling bytes cannot hold a batch past the update's deadline.
struct QuoteRequestLimits {
  long timeoutMs = 5000;
  long totalTimeoutMs = 60000;
};

inline constexpr size_t kQuoteByteLimit = 67108864;  // 64 MiB

// Fetches one batch (at most 99 normalised symbols) from the chosen feed. Runs on a worker
// thread; it touches nothing shared but the client's cookie jar, and never throws.
QuoteBatch fetchQuotes(HttpClient& client, QuoteFeed feed, const std::vector<std::string>& symbols,
                       const QuoteRequestLimits& limits = {});
QuoteBatch fetchRealTime1(HttpClient& client, const std::vector<std::string>& symbols,
                          const QuoteRequestLimits& limits = {});
QuoteBatch fetchRealTime2(HttpClient& client, const std::vector<std::string>& symbols,
                          const QuoteRequestLimits& limits = {});

// The symbols for a URL query: letters, digits, "." and "-" kept, every other byte as %XX,
// empty symbols skipped, each after `prefix`, joined by ",".
std::string encodeSymbolList(const std::vector<std::string>& symbols, std::string_view prefix = {});

}  // namespace pv
