/*
 * Derives a display company name from a listing's security description, and tells special issues
 * apart from common shares. cleanCompanyName cuts the text at the first " - ", then at the first
 * share-class phrase found as whole words. It then drops a one-character " class X" and any
 * trailing commas or semicolons, and moves a trailing " (The)" to the front. isSpecialIssueName
 * scans the words of a name that is already lower-case. Only ASCII letters and digits count as
 * word characters.
 */
#include "symbols/company_name.h"

#include "model/text_utils.h"
#include "symbols/symbol_text.h"

#include <array>

namespace pv {
namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

constexpr std::array<std::string_view, 10> kShareClassPhrases = {"new common stock",
                                                                 "common stock",
                                                                 "common shares",
                                                                 "ordinary shares",
                                                                 "american depositary shares",
                                                                 "american depository shares",
                                                                 "ads",
                                                                 "shares of beneficial interest",
                                                                 "capital stock",
                                                                 "subordinate voting shares"};

constexpr std::array<std::string_view, 11> kSpecialIssueWords = {
    "warrant", "warrants", "right", "rights", "unit", "units", "preferred", "note", "notes", "debenture", "debentures"};
constexpr std::string_view kDepositaryShares = "depositary shares each";

// A phrase ends at the end of the text or before any byte that is not an ASCII letter or digit, so
// "ads" does not match inside "adsorb".
bool endsAWord(std::string_view text, size_t end) { return end == text.size() || !isAsciiAlnum(text[end]); }

// The first space that a share-class phrase follows as whole words, or npos. One pass over the
// spaces: names are cleaned for every listed symbol at each load.
size_t findShareClassPhrase(std::string_view lower) {
  // Phrases are tried only right after a space, so a phrase at the very start of the name never
  // cuts it. For example, "acme corp common stock" cuts at the space before "common".
  for (size_t space = lower.find(' '); space != std::string_view::npos; space = lower.find(' ', space + 1)) {
    const std::string_view rest = lower.substr(space + 1);
    for (const std::string_view phrase : kShareClassPhrases)
      if (rest.substr(0, phrase.size()) == phrase && endsAWord(rest, phrase.size())) return space;
  }
  return std::string_view::npos;
}

}  // namespace

std::string cleanCompanyName(std::string_view securityName) {
  const std::string_view t = trimDirectoryBlanks(securityName);
  std::string_view r = t;
  // A " - " at position 0 leaves the text whole. "Alphabet Inc. - Class A Common Stock" keeps
  // "Alphabet Inc.", and the phrase search then finds nothing more to cut.
  if (const size_t dash = r.find(" - "); dash != std::string_view::npos && dash > 0) r = r.substr(0, dash);

  const size_t cut = findShareClassPhrase(lowerAscii(r));
  std::string result(r);
  if (cut != std::string_view::npos && cut > 0) {
    result = std::string(trimDirectoryBlanks(r.substr(0, cut)));
    const std::string lowered = lowerAscii(result);
    const size_t n = lowered.size();
    // Drops a trailing " class" followed by exactly one letter or digit. "Foo Inc Class A Common
    // Stock" is cut to "Foo Inc Class A" (15 characters), whose last 8 are " Class A", leaving
    // "Foo Inc". A two-letter class such as " Class AB" stays.
    if (n >= 8 && lowered.compare(n - 8, 7, " class ") == 0 && isAsciiAlnum(lowered[n - 1])) result.resize(n - 8);
  }
  while (!result.empty() && (result.back() == ',' || result.back() == ';')) result.pop_back();
  constexpr std::string_view kTheSuffix = " (The)";
  // The strict greater-than needs text before the suffix, so a name that is only " (The)" is left
  // alone. "Widget Company (The)" becomes "The Widget Company".
  if (result.size() > kTheSuffix.size() &&
      std::string_view(result).substr(result.size() - kTheSuffix.size()) == kTheSuffix)
    result = "The " + result.substr(0, result.size() - kTheSuffix.size());
  // When cleaning leaves nothing, for example a name made only of commas, the trimmed original is
  // returned instead.
  return result.empty() ? std::string(t) : result;
}

bool isSpecialIssueName(std::string_view lowerName) {
  // A percent sign, as in an interest rate, marks a special issue on its own, without any word
  // match.
  if (lowerName.find('%') != std::string_view::npos) return true;
  // Every term is made of whole words: compare the words of the name one by one.
  for (size_t start = 0; start < lowerName.size();) {
    if (!isAsciiAlnum(lowerName[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < lowerName.size() && isAsciiAlnum(lowerName[end])) ++end;
    const std::string_view word = lowerName.substr(start, end - start);
    for (const std::string_view term : kSpecialIssueWords)
      if (word == term) return true;
    // The depositary phrase is tried at the start of each word, so it is found wherever it begins
    // as whole words. "depositary shares" without "each" does not count.
    const std::string_view rest = lowerName.substr(start);
    if (rest.substr(0, kDepositaryShares.size()) == kDepositaryShares && endsAWord(rest, kDepositaryShares.size()))
      return true;
    start = end;
  }
  return false;
}

}  // namespace pv
