/*
 * Turns the lookup service's text replies into symbol and name pairs, split at the first comma of
 * each line, and words the search's status line. parseLookupReply unquotes fields, normalises
 * symbols and drops repeats. parseSuggestionReply keeps rows nearly as written but rejects markup.
 * Both decode the body as UTF-8 or ANSI first and stop once their row limit is reached.
 */
#include "symbols/lookup_reply.h"

#include "model/text_utils.h"
#include "symbols/symbol_text.h"

#include <unordered_set>

namespace pv {
namespace {

bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimLine(std::string_view text) {
  while (!text.empty() && isLineBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isLineBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  // Outer quotes are removed only when both ends have one; a quoted "Foo ""X"" Inc" becomes Foo
  // "X" Inc.
  return replaceAll(text.substr(1, text.size() - 2), "\"\"", "\"");
}

}  // namespace

std::vector<LookupMatch> parseLookupReply(std::string_view body, size_t maxMatches) {
  // The byte-order mark is removed before decoding so that it cannot stick to the first symbol.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  const std::string text = decodeUtf8OrAnsi(body);
  std::vector<LookupMatch> matches;
  std::unordered_set<std::string> taken;
  std::string_view rest = text;
  while (!rest.empty() && matches.size() < maxMatches) {
    const size_t lf = rest.find('\n');
    const std::string_view line = trimLine(rest.substr(0, lf));
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string rawSymbol = unquote(trimLine(line.substr(0, comma)));
    // A symbol that still holds a blank after unquoting is taken as a line naming no symbol, and
    // the line is skipped.
    if (rawSymbol.find_first_of(" \t") != std::string::npos) continue;
    std::string symbol = normalizeSymbol(rawSymbol);
    // Repeats are judged after normalising, so the first line giving each normalised symbol wins.
    if (symbol.empty() || !taken.insert(symbol).second) continue;
    std::string name = unquote(trimLine(line.substr(comma + 1)));
    for (char& c : name)
      if (c == '\t') c = ' ';
    matches.push_back({std::move(symbol), std::move(name)});
  }
  return matches;
}

std::vector<LookupMatch> parseSuggestionReply(std::string_view body, size_t maxRows) {
  constexpr size_t kLongestSymbol = 20;
  const std::string text = decodeUtf8OrAnsi(body);
  std::vector<LookupMatch> rows;
  std::string_view rest = text;
  while (!rest.empty() && rows.size() < maxRows) {
    // Lines end at either CR or LF, so a CRLF pair leaves an empty line between them, which is
    // skipped because it has no comma.
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    std::string symbol(trimLine(line.substr(0, comma)));
    const std::string_view name = trimLine(line.substr(comma + 1));
    if (symbol.empty() || symbol.size() > kLongestSymbol || symbol.find_first_of(" \t<>\"") != std::string::npos ||
        name.find('<') != std::string_view::npos)
      continue;
    // Only ASCII letters are upper-cased; other bytes stay as they are.
    for (char& c : symbol)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    rows.push_back({std::move(symbol), std::string(name)});
  }
  return rows;
}

std::string searchStatusText(size_t matchCount, const std::string& errorText, LookupMatching matching) {
  if (!errorText.empty()) return errorText;
  // The hint to try Contains is given only in starts-with mode, where the other mode could find
  // more.
  if (matchCount == 0)
    return matching == LookupMatching::startsWith ? "No matches. Try \"Contains\" or fewer words." : "No matches.";
  // For example, a count of 1 gives "1 match. Double-click or press Enter to select." and a count
  // of 3 gives "3 matches. ...".
  return std::to_string(matchCount) + (matchCount == 1 ? " match" : " matches") +
         ". Double-click or press Enter to select.";
}

}  // namespace pv
