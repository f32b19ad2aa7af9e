#pragma once
#include "symbols/lookup_reply.h"
#include "symbols/symbol_directory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class HttpClient;
class HttpSession;

// The address of a query on the "LookupHost" service: "/findsymbol.php?search=...&case=V1"
// for names starting with the query, "&case=V2" for names containing it.
std::string symbolLookupUrl(const HttpClient& client, std::string_view query, LookupMatching matching,
                            bool spaceAsPlus);

// What a symbol search shows: the matches, or the status line's text when it failed.
struct SymbolSearchResult {
  std::vector<LookupMatch> matches;
  std::string errorText;  // "" when the service answered
};

// One search of the lookup service (trimmed query; up to 1000 matches) on a session the caller
// may cancel from another thread (the result of a cancelled search is to be dropped). A reply above 4 MiB is read as
// far as the limit. Runs on a worker.
SymbolSearchResult searchSymbols(HttpClient& client, HttpSession* session, std::string_view query,
                                 LookupMatching matching);

// The status line's text for a transfer that failed with this transport error (a CURLcode).
std::string lookupFailureText(int transportError);

// The online suggestions offered when the local directory knows nothing of a typed text: up
// to 10 rows, or none when the request failed. Runs on a worker.
std::optional<std::vector<SymbolSuggestion>> lookupSymbolsOnline(HttpClient& client, std::string_view query);

}  // namespace pv
