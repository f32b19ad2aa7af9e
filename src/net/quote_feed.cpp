/*
 * Fetches one batch of quotes from either of two quote services, or from the first with the second
 * as a per-batch fallback. Each fetch builds the service URL from the encoded symbols, opens a
 * fresh session with the request limits, downloads through the shared client, and passes the body
 * to that service's reply parser. Transport results are mapped onto QuoteStatus, and a batch that
 * fails never carries quotes. fetchQuotes wraps the whole path so that any exception becomes an
 * invalidData batch instead of escaping the worker thread.
 */
#include "net/quote_feed.h"

#include "model/day_number.h"
#include "net/cookie_jar.h"
#include "net/http_client.h"
#include "net/quote_replies.h"

namespace pv {
namespace {

using ReplyParser = QuoteStatus (*)(std::string_view body, std::int64_t now, QuoteTable& quotes);

// Both readFailed and tooLarge report readFailed; the return after the switch covers a value
// outside the enum.
QuoteStatus statusOf(HttpGetResult result) {
  switch (result) {
    case HttpGetResult::ok:
      return QuoteStatus::ok;
    case HttpGetResult::connectFailed:
      return QuoteStatus::connectFailed;
    case HttpGetResult::httpStatus:
      return QuoteStatus::httpStatus;
    case HttpGetResult::readFailed:
    case HttpGetResult::tooLarge:
      return QuoteStatus::readFailed;
  }
  return QuoteStatus::readFailed;
}

QuoteBatch fetchFeed(HttpClient& client, const std::string& url, ReplyParser parse, const QuoteRequestLimits& limits) {
  QuoteBatch batch;
  // Each batch gets its own session, which is released when the function returns.
  const std::unique_ptr<HttpSession> session = client.openInetSession(limits.timeoutMs, limits.totalTimeoutMs);
  if (!session) {
    batch.status = QuoteStatus::noSession;
    return batch;
  }
  std::string body;
  batch.status = statusOf(client.httpGet(session.get(), url, body, kQuoteByteLimit, batch.httpStatus));
  // The parser receives the current Unix time and the batch's own table; it may itself return a
  // non-ok status.
  if (batch.status == QuoteStatus::ok) batch.status = parse(body, unixNow(), batch.quotes);
  // Clearing on any failure ensures a caller never sees partial quotes alongside an error status.
  if (batch.status != QuoteStatus::ok) batch.quotes.clear();
  return batch;
}

bool succeededWithQuotes(const QuoteBatch& batch) { return batch.status == QuoteStatus::ok && !batch.quotes.empty(); }

QuoteBatch fetchAutomatic(HttpClient& client, const std::vector<std::string>& symbols,
                          const QuoteRequestLimits& limits) {
  // The first feed's answer stands if it succeeded with quotes. If the second feed fails, the
  // first answer and its error are returned. If both succeed, an empty second answer loses to the
  // first: first ok and empty with second ok holding 3 quotes gives the second, while first
  // connectFailed with second ok and empty also gives the second.
  QuoteBatch first = fetchRealTime1(client, symbols, limits);
  if (succeededWithQuotes(first)) return first;
  QuoteBatch second = fetchRealTime2(client, symbols, limits);
  if (second.status != QuoteStatus::ok) return first;
  if (second.quotes.empty() && first.status == QuoteStatus::ok) return first;
  return second;
}

}  // namespace

std::string encodeSymbolList(const std::vector<std::string>& symbols, std::string_view prefix) {
  // Escapes use upper-case hex, so with prefix "$" the list {"BRK B", "", "^X"} becomes
  // "$BRK%20B,%5EX"; an empty symbol adds no comma, and all-empty input gives "".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string list;
  for (const std::string& symbol : symbols) {
    if (symbol.empty()) continue;
    if (!list.empty()) list += ',';
    list += prefix;
    for (const char c : symbol) {
      const auto byte = static_cast<unsigned char>(c);
      const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                        byte == '.' || byte == '-';
      if (kept) {
        list += c;
      } else {
        list += '%';
        list += kHex[byte >> 4];
        list += kHex[byte & 15];
      }
    }
  }
  return list;
}

QuoteBatch fetchRealTime1(HttpClient& client, const std::vector<std::string>& symbols,
                          const QuoteRequestLimits& limits) {
  // The first service takes the symbols bare; the second (below) gets "$" before each one.
  const std::string url = "https://" + client.hosts().quotes1Host + "/batch?symbols=" + encodeSymbolList(symbols);
  return fetchFeed(client, url, parseRealTime1Reply, limits);
}

QuoteBatch fetchRealTime2(HttpClient& client, const std::vector<std::string>& symbols,
                          const QuoteRequestLimits& limits) {
  const std::string url =
      "https://" + client.hosts().quotes2Host + "/api/quotes/prices?s=" + encodeSymbolList(symbols, "$");
  return fetchFeed(client, url, parseRealTime2Reply, limits);
}

QuoteBatch fetchQuotes(HttpClient& client, QuoteFeed feed, const std::vector<std::string>& symbols,
                       const QuoteRequestLimits& limits) {
  // The catch covers the switch and both fetch paths, so fetchQuotes itself never throws.
  try {
    switch (feed) {
      case QuoteFeed::realTime1:
        return fetchRealTime1(client, symbols, limits);
      case QuoteFeed::realTime2:
        return fetchRealTime2(client, symbols, limits);
      case QuoteFeed::automatic:
        break;
    }
    return fetchAutomatic(client, symbols, limits);
  } catch (...) {
    // Whatever a batch throws (memory, a library surprise) ends that batch alone.
    QuoteBatch failed;
    failed.status = QuoteStatus::invalidData;
    return failed;
  }
}

}  // namespace pv
