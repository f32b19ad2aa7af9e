/*
 * Tests on symbol and name texts. Money market funds are recognized by a fixed list or a
 * five-letter "XX" ending, and options by the OCC layout or a spelled-out form. Tickers are pulled
 * from security names that carry one in parentheses. All comparisons are ASCII, and names are
 * upper-cased first where case may vary.
 */
#include "import/security_rules.h"

#include "model/text_utils.h"

#include <array>

namespace pv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Checks for 1–6 upper-case letters, exactly six digits, C or P, and then one or more digits or
// points. Example: "AAPL240119C150" has 4 letters, "240119", "C" and "150", so it passes.
bool isOccSymbol(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isUpper(s[i])) ++i;
  const size_t letters = i;
  if (letters < 1 || letters > 6) return false;
  for (size_t k = 0; k < 6; ++k, ++i)
    if (i >= s.size() || !isDigit(s[i])) return false;
  if (i >= s.size() || (s[i] != 'C' && s[i] != 'P')) return false;
  ++i;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!isDigit(s[i]) && s[i] != '.') return false;
  return true;
}

}  // namespace

bool isMoneyMarketSymbol(std::string_view symbol) {
  static constexpr std::array<std::string_view, 18> kFunds = {"SPAXX", "FDRXX", "FZFXX", "SPRXX", "FCASH", "CORE",
                                                              "SWVXX", "SNVXX", "SNSXX", "SWGXX", "VMFXX", "VMRXX",
                                                              "VUSXX", "TTTXX", "QACDS", "QPCTQ", "FDIC",  "CASH"};
  // A fund name is matched after normalizing, so the cell's formatting does not matter.
  const std::string s = normalizeSymbol(symbol);
  if (s.empty()) return false;
  for (std::string_view fund : kFunds)
    if (s == fund) return true;
  // Any five-character symbol whose last two characters are "XX" also counts, for example "ABCXX".
  return s.size() == 5 && s[3] == 'X' && s[4] == 'X';
}

bool isMoneyMarketName(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kWords = {
      "MONEY MARKET", "MONEY MKT",    "MMKT",         "CASH RESERVES", "SETTLEMENT FUND",
      "CASH SWEEP",   "DEPOSIT SWEEP", "FDIC INSURED", "FDIC-INSURED",  "BANK DEPOSIT SWEEP"};
  const std::string upper = upperAscii(name);
  for (std::string_view word : kWords)
    if (upper.find(word) != std::string::npos) return true;
  return false;
}

bool isOptionSymbol(std::string_view rawSymbol) {
  const std::string upper = upperAscii(rawSymbol);
  std::string compact;
  // Spaces are removed and one leading minus is dropped before the OCC test.
  for (char c : upper)
    if (c != ' ') compact.push_back(c);
  std::string_view s = compact;
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  if (isOccSymbol(s)) return true;
  // The endings below already keep the slash and the space off the last character.
  if (upper.find('/') == std::string::npos || upper.find(' ') == std::string::npos) return false;
  return endsWith(upper, " C") || endsWith(upper, " P") || endsWith(upper, " CALL") || endsWith(upper, " PUT");
}

bool looksLikeTicker(std::string_view text) {
  static constexpr std::array<std::string_view, 37> kWords = {
      "ADR", "ADS", "ETF",  "ETN",   "REIT", "LP",   "LLC",  "INC",    "CORP",  "CL",   "USD", "CAD", "EUR",
      "GBP", "NEW", "OLD",  "SPON",  "SPONS", "ORD", "PFD",  "UNIT",   "UNITS", "WI",   "CASH", "MARGIN", "SHORT",
      "LONG", "IRA", "ROTH", "FUND", "ADM",  "INV",  "INST", "A",      "B",     "C",    "I"};
  // Allows 1–8 characters of upper-case letters, digits and points, with at least one letter.
  // Exact matches of the listed words are refused. So "BRK.B" passes, while "INC", "123" and
  // "aapl" fail.
  if (text.empty() || text.size() > 8) return false;
  bool letter = false;
  for (char c : text) {
    if (isUpper(c)) letter = true;
    else if (!isDigit(c) && c != '.') return false;
  }
  if (!letter) return false;
  for (std::string_view word : kWords)
    if (text == word) return false;
  return true;
}

std::string symbolFromName(std::string_view raw) {
  const std::string_view name = trimView(raw);
  std::string_view taken;
  // Trailing form: "APPLE INC (AAPL)" takes "AAPL", which can be at most 6 characters.
  if (name.size() > 3 && name.back() == ')') {
    const size_t open = name.rfind('(');
    if (open != std::string_view::npos) {
      const std::string_view inside = name.substr(open + 1, name.size() - open - 2);
      if (inside.size() <= 6 && looksLikeTicker(inside)) taken = inside;
    }
  } else {
    const size_t open = name.find('(');
    const size_t space = name.find(' ');
    // Leading form: the '(' must fall within the first 8 characters and before any space. When
    // there is no space, `space` is npos, so the test holds.
    if (open != std::string_view::npos && open >= 1 && open <= 8 && open < space) {
      const std::string_view before = name.substr(0, open);
      if (looksLikeTicker(before)) taken = before;
    }
  }
  return taken.empty() ? std::string() : normalizeSymbol(taken);
}

}  // namespace pv
