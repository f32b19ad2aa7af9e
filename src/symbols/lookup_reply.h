#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// How the lookup service matches a query against company names ("S&tarts with" or "&Contains").
enum class LookupMatching { startsWith, contains };

// One line of the lookup service's reply.
struct LookupMatch {
  std::string symbol;  // normalised, upper-case
  std::string name;
};

// Reads the lookup service's reply: one match per line, the symbol, a comma and the name,
// either of them possibly in double quotes (a doubled quote standing for one). Text in
// Windows-1252 is read as such; lines that name no usable symbol, a symbol already read, and
// everything after `maxMatches` are skipped.
std::vector<LookupMatch> parseLookupReply(std::string_view body, size_t maxMatches);

// Reads the same service's reply for the suggestion popup, whose rows are taken as written: the
// text before the first comma, trimmed and upper-cased, is the symbol, the rest the name. A line
// is skipped when its symbol is not 1 to 20 characters or holds a blank, "<", ">" or a double
// quote, or its name holds "<" (an error page's markup). At most `maxRows` rows.
std::vector<LookupMatch> parseSuggestionReply(std::string_view body, size_t maxRows);

// The symbol search's status line after a search: the error when there is one, else the count
// of matches or a hint for finding more.
std::string searchStatusText(size_t matchCount, const std::string& errorText, LookupMatching matching);

}  // namespace pv
