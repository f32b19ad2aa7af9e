#include "symbols/company_name.h"

#include "model/text_utils.h"
#include "symbols/symbol_text.h"

#include <array>

namespace pv {
namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Where " <phrase>" first occurs as whole words at its end (start of the space), or npos.
size_t findSpacedPhrase(std::string_view lower, std::string_view phrase) {
  for (size_t at = lower.find(phrase); at != std::string_view::npos; at = lower.find(phrase, at + 1)) {
    const size_t end = at + phrase.size();
    if (at > 0 && lower[at - 1] == ' ' && (end == lower.size() || !isAsciiAlnum(lower[end]))) return at - 1;
  }
  return std::string_view::npos;
}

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

constexpr std::array<std::string_view, 12> kSpecialIssueWords = {
    "warrant",   "warrants", "right", "rights",    "unit",       "units",
    "preferred", "note",     "notes", "debenture", "debentures", "depositary shares each"};

}  // namespace

std::string cleanCompanyName(std::string_view securityName) {
  const std::string_view t = trimDirectoryBlanks(securityName);
  std::string_view r = t;
  if (const size_t dash = r.find(" - "); dash != std::string_view::npos && dash > 0) r = r.substr(0, dash);

  const std::string lower = lowerAscii(r);
  size_t cut = std::string_view::npos;
  for (const std::string_view phrase : kShareClassPhrases) cut = std::min(cut, findSpacedPhrase(lower, phrase));
  std::string result(r);
  if (cut != std::string_view::npos && cut > 0) {
    result = std::string(trimDirectoryBlanks(r.substr(0, cut)));
    const std::string lowered = lowerAscii(result);
    const size_t n = lowered.size();
    if (n >= 8 && lowered.compare(n - 8, 7, " class ") == 0 && isAsciiAlnum(lowered[n - 1])) result.resize(n - 8);
  }
  while (!result.empty() && (result.back() == ',' || result.back() == ';')) result.pop_back();
  constexpr std::string_view kTheSuffix = " (The)";
  if (result.size() > kTheSuffix.size() &&
      std::string_view(result).substr(result.size() - kTheSuffix.size()) == kTheSuffix)
    result = "The " + result.substr(0, result.size() - kTheSuffix.size());
  return result.empty() ? std::string(t) : result;
}

bool isSpecialIssueName(std::string_view lowerName) {
  if (lowerName.find('%') != std::string_view::npos) return true;
  for (const std::string_view word : kSpecialIssueWords) {
    for (size_t at = lowerName.find(word); at != std::string_view::npos; at = lowerName.find(word, at + 1)) {
      const size_t end = at + word.size();
      if ((at == 0 || !isAsciiAlnum(lowerName[at - 1])) && (end == lowerName.size() || !isAsciiAlnum(lowerName[end])))
        return true;
    }
  }
  return false;
}

}  // namespace pv
