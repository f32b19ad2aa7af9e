/*
 * Queries the symbol lookup service over HTTP. It builds the query address, runs a full search for
 * a search window and a short one for suggestions, and turns transport error codes into status
 * text. searchSymbols works on a session the caller passes in, stores reply cookies and reports
 * any failure as text. lookupSymbolsOnline opens its own session with a 10-second timeout and
 * reports failure as an empty optional. Both parse the reply with a cap on the number of matches.
 */
#include "symbols/symbol_lookup.h"

#include "net/http_client.h"
#include "symbols/symbol_text.h"

#include <curl/curl.h>

namespace pv {
namespace {

// The search path uses the larger reply and match limits. The online suggestion path uses the
// smaller ones plus a timeout in milliseconds.
constexpr size_t kSearchReplyLimit = 4u * 1024 * 1024;
constexpr size_t kSearchMatchLimit = 1000;
constexpr size_t kOnlineReplyLimit = 2u * 1024 * 1024;
constexpr size_t kOnlineMatchLimit = 10;
constexpr long kOnlineTimeoutMs = 10000;

std::string_view trimQuery(std::string_view text) {
  // Only these four ASCII blanks are trimmed, unlike trimDirectoryBlanks, which also removes
  // no-break spaces.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string symbolLookupUrl(const HttpClient& client, std::string_view query, LookupMatching matching,
                            bool spaceAsPlus) {
  // The query is percent-encoded. startsWith selects case=V1 and any other matching selects V2.
  return "https://" + client.hosts().lookupHost + "/findsymbol.php?search=" + encodeQueryValue(query, spaceAsPlus) +
         (matching == LookupMatching::startsWith ? "&case=V1" : "&case=V2");
}

std::string lookupFailureText(int transportError) {
  switch (transportError) {
    // The cases are libcurl CURLcode values, and any code not listed falls to the numbered
    // message.
    case CURLE_OPERATION_TIMEDOUT: return "The symbol lookup timed out. Please try again.";
    case CURLE_COULDNT_RESOLVE_HOST: return "The symbol lookup server could not be found. Are you online?";
    case CURLE_COULDNT_CONNECT: return "Could not connect to the symbol lookup server.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "The connection was reset. Please try again.";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return "Secure connection to the symbol lookup server failed.";
    default: return "Symbol lookup failed (network error " + std::to_string(transportError) + ").";
  }
}

SymbolSearchResult searchSymbols(HttpClient& client, HttpSession* session, std::string_view query,
                                 LookupMatching matching) {
  SymbolSearchResult result;
  // A null or closed session fails at once with no request sent.
  if (!session || !session->isOpen()) {
    result.errorText = "Internet access (WinHTTP) is not available.";
    return result;
  }
  HttpRequest request;
  // The query is trimmed here and its spaces go out as %20. The online path sends the query
  // untrimmed, with spaces as "+".
  client.prepareHttpRequest(request, symbolLookupUrl(client, trimQuery(query), matching, false), "");
  request.byteLimit = kSearchReplyLimit;
  request.bodyOnlyOn200 = true;
  const HttpResponse response = session->perform(request);
  // Cookies are stored whatever the outcome, before the status is looked at.
  client.storeResponseCookies(request.url, response.setCookies);
  // Status 0 means no HTTP reply arrived, so the transport code explains the failure.
  if (response.status == 0) {
    result.errorText = lookupFailureText(response.errorCode);
  } else if (response.status != 200) {
    result.errorText =
        "The symbol lookup server answered HTTP " + std::to_string(response.status) + ". Please try again later.";
  } else if (response.outcome == TransferOutcome::readFailed) {
    result.errorText = lookupFailureText(response.errorCode);
  } else {
    // A reply cut at the limit is read as far as it goes.
    result.matches = parseLookupReply(response.body, kSearchMatchLimit);
  }
  return result;
}

std::optional<std::vector<SymbolSuggestion>> lookupSymbolsOnline(HttpClient& client, std::string_view query) {
  const auto session = client.openInetSession(kOnlineTimeoutMs);
  std::string body;
  long status = 0;
  const HttpGetResult got = client.httpGet(
      session.get(), symbolLookupUrl(client, query, LookupMatching::contains, true), body, kOnlineReplyLimit, status);
  // Any result other than ok gives nullopt rather than an empty list, so a caller can tell failure
  // from no matches.
  if (got != HttpGetResult::ok) return std::nullopt;
  std::vector<SymbolSuggestion> rows;
  for (LookupMatch& match : parseSuggestionReply(body, kOnlineMatchLimit))
    rows.push_back({std::move(match.symbol), std::move(match.name), false, false});
  return rows;
}

}  // namespace pv
