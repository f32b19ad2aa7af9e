#include "symbols/symbol_directory.h"

#include "model/text_utils.h"
#include "symbols/symbol_text.h"

#include <algorithm>

namespace pv {
namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An ordinary share's symbol: 1 to 6 letters, optionally "." and a class of 1 or 2 letters.
bool isPlainShareSymbol(std::string_view symbol) {
  const size_t dot = symbol.find('.');
  const std::string_view root = symbol.substr(0, dot);
  if (root.empty() || root.size() > 6) return false;
  if (dot != std::string_view::npos) {
    const std::string_view share = symbol.substr(dot + 1);
    if (share.empty() || share.size() > 2) return false;
    if (!std::all_of(share.begin(), share.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return false;
  }
  return std::all_of(root.begin(), root.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

signed char suggestionRank(const SymbolEntry& entry, std::string_view lowerName) {
  if (entry.isEtf || lowerName.find(" etn") != std::string_view::npos) return 1;
  return isPlainShareSymbol(entry.symbol) && !entry.isSpecial ? 0 : 2;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// True when `q` starts a word of `name` (follows a character that is no ASCII letter or digit).
bool startsAWord(std::string_view name, std::string_view q) {
  for (size_t at = name.find(q); at != std::string_view::npos; at = name.find(q, at + 1))
    if (at > 0 && !isAsciiAlnum(name[at - 1])) return true;
  return false;
}

struct Match {
  int tier;
  int rank;
  size_t index;
};

}  // namespace

CSymbolDirectory::CSymbolDirectory(std::string_view nasdaqListed, std::string_view otherListed, std::int64_t timestamp)
    : m_timestamp(timestamp) {
  ListedEntries listed;
  listed.reserve(static_cast<size_t>(std::count(nasdaqListed.begin(), nasdaqListed.end(), '\n') +
                                     std::count(otherListed.begin(), otherListed.end(), '\n')));
  if (!nasdaqListed.empty()) parseListedFile(nasdaqListed, kNasdaqSymbolColumn, listed);
  if (!otherListed.empty()) parseListedFile(otherListed, kOtherSymbolColumn, listed);
  m_entries = listed.takeSorted();
  m_folded.reserve(m_entries.size());
  for (const SymbolEntry& entry : m_entries) {
    std::string lower = lowerAscii(entry.name);
    const signed char rank = suggestionRank(entry, lower);
    m_folded.push_back({std::move(lower), rank});
  }
}

const SymbolEntry* CSymbolDirectory::find(std::string_view symbol) const {
  const std::string key = toDirectoryKey(symbol);
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                   [](const SymbolEntry& e, const std::string& k) { return e.symbol < k; });
  return it != m_entries.end() && it->symbol == key ? &*it : nullptr;
}

std::string CSymbolDirectory::lookupCompanyName(std::string_view symbol) const {
  const SymbolEntry* entry = find(symbol);
  return entry ? entry->name : std::string();
}

bool CSymbolDirectory::isEtfSymbol(std::string_view symbol) const {
  const SymbolEntry* entry = find(symbol);
  return entry && entry->isEtf;
}

std::vector<SymbolSuggestion> CSymbolDirectory::suggest(std::string_view text, size_t maxCount) const {
  const std::string q = lowerAscii(trimDirectoryBlanks(text));
  if (q.empty() || maxCount == 0) return {};
  const std::string s = parseSymbolQuery(text);

  std::vector<Match> matches;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::string& symbol = m_entries[i].symbol;
    const Folded& folded = m_folded[i];
    int tier;
    if (!s.empty() && symbol == s)
      tier = 0;
    else if (!s.empty() && startsWith(symbol, s))
      tier = 1;
    else if (startsWith(folded.lowerName, q))
      tier = 2;
    else if (startsAWord(folded.lowerName, q))
      tier = 3;
    else
      continue;
    if (folded.rank == 2 && tier != 0) continue;
    matches.push_back({tier, folded.rank, i});
  }

  const auto before = [this](const Match& a, const Match& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.rank != b.rank) return a.rank < b.rank;
    const std::string& symbolA = m_entries[a.index].symbol;
    const std::string& symbolB = m_entries[b.index].symbol;
    if (a.tier <= 1) {
      if (symbolA.size() != symbolB.size()) return symbolA.size() < symbolB.size();
      return symbolA < symbolB;
    }
    const int byName = m_folded[a.index].lowerName.compare(m_folded[b.index].lowerName);
    return byName != 0 ? byName < 0 : symbolA < symbolB;
  };
  const size_t count = std::min(maxCount, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(count), matches.end(), before);

  std::vector<SymbolSuggestion> rows;
  rows.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const SymbolEntry& entry = m_entries[matches[k].index];
    rows.push_back({entry.symbol, entry.name, entry.isEtf, entry.isSpecial});
  }
  return rows;
}

std::string CSymbolDirectory::symbolForCompanyName(std::string_view name) const {
  for (const SymbolSuggestion& row : suggest(name, 3))
    if (equalsNoCase(row.name, name)) return row.symbol;
  return {};
}

}  // namespace pv
