/*
 * Builds an in-memory directory of listed securities from two listing texts and answers exact
 * lookups and as-you-type suggestions. The constructor parses both texts into entries sorted by
 * symbol. In a parallel vector it stores each entry's lower-cased name and rank, so suggest does
 * not recompute them on each keystroke. find binary-searches the entries by directory key, and
 * lookupCompanyName and isEtfSymbol build on it. symbolForCompanyName builds on suggest, and
 * nothing changes after construction.
 */
#include "symbols/symbol_directory.h"

#include "model/text_utils.h"
#include "symbols/symbol_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pv {
namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An ordinary share's symbol: 1 to 6 letters, optionally "." and a class of 1 or 2 letters.
bool isPlainShareSymbol(std::string_view symbol) {
  const size_t dot = symbol.find('.');
  const std::string_view root = symbol.substr(0, dot);
  // The root is everything before the first dot: "BRK.B" gives root "BRK" and class "B", and
  // "ABCDEFG" fails on length.
  if (root.empty() || root.size() > 6) return false;
  if (dot != std::string_view::npos) {
    const std::string_view share = symbol.substr(dot + 1);
    if (share.empty() || share.size() > 2) return false;
    // A second dot lands in the class part, which then fails the size or letter test, so "A.B.C"
    // is rejected.
    if (!std::all_of(share.begin(), share.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return false;
  }
  return std::all_of(root.begin(), root.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

signed char suggestionRank(const SymbolEntry& entry, std::string_view lowerName) {
  // The ETF flag or " etn" in the name is tested before the share form, so an ETF with a
  // plain-looking symbol still ranks 1.
  if (entry.isEtf || lowerName.find(" etn") != std::string_view::npos) return 1;
  // Special issues and symbols outside the plain form (digits, lower case, long classes) get rank
  // 2.
  return isPlainShareSymbol(entry.symbol) && !entry.isSpecial ? 0 : 2;
}

// A loop rather than memcmp: the prefixes typed are a few characters long.
bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// True when `q` starts a word of `name` (follows a character that is no ASCII letter or digit).
bool startsAWord(std::string_view name, std::string_view q) {
  // Every occurrence is tried because the first may sit inside a word: "ab" in "cab ab" fails at 1
  // and succeeds at 4. Position 0 is skipped, since a name starting with q already took tier 2.
  for (size_t at = name.find(q); at != std::string_view::npos; at = name.find(q, at + 1))
    if (at > 0 && !isAsciiAlnum(name[at - 1])) return true;
  return false;
}

}  // namespace

CSymbolDirectory::CSymbolDirectory(std::string_view nasdaqListed, std::string_view otherListed, std::int64_t timestamp)
    : m_timestamp(timestamp) {
  ListedEntries listed;
  listed.reserve(static_cast<size_t>(std::count(nasdaqListed.begin(), nasdaqListed.end(), '\n') +
                                     std::count(otherListed.begin(), otherListed.end(), '\n')));
  if (!nasdaqListed.empty()) parseListedFile(nasdaqListed, kNasdaqSymbolColumn, listed);
  // The first text is parsed first, and the rule that its entry wins for a shared symbol depends
  // on this order.
  if (!otherListed.empty()) parseListedFile(otherListed, kOtherSymbolColumn, listed);
  m_entries = listed.takeSorted();
  // m_folded is filled in m_entries order, so index i of each describes the same entry.
  m_folded.reserve(m_entries.size());
  for (const SymbolEntry& entry : m_entries) {
    std::string lower = lowerAscii(entry.name);
    const signed char rank = suggestionRank(entry, lower);
    m_folded.push_back({std::move(lower), rank});
  }
}

const SymbolEntry* CSymbolDirectory::find(std::string_view symbol) const {
  const std::string key = toDirectoryKey(symbol);
  // The lookup uses plain string order, matching the sort. Only an entry whose stored symbol
  // equals the key is returned, so "brk/b" and "BRK.B" find the same one.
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
  // q is the lower-cased name query and s the symbol query. s is empty for a text that cannot be a
  // symbol, such as "apple inc", and then only the name tiers apply.
  const std::string q = lowerAscii(trimDirectoryBlanks(text));
  if (q.empty() || maxCount == 0) return {};
  const std::string s = parseSymbolQuery(text);

  // One bucket per tier and rank, in the order they are shown: only the bucket where the
  // maximum falls needs sorting, and most keystrokes match thousands of names.
  constexpr int kRanks = 3;
  // The bucket index is tier * 3 + rank. Tier 0 is the exact symbol, 1 a symbol prefix, 2 a name
  // prefix and 3 a word start in a name.
  std::array<std::vector<std::uint32_t>, 4 * kRanks> buckets;
  for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
    const std::string& symbol = m_entries[i].symbol;
    const Folded& folded = m_folded[i];
    int tier;
    if (!s.empty() && hasPrefix(symbol, s))
      tier = symbol.size() == s.size() ? 0 : 1;
    else if (hasPrefix(folded.lowerName, q))
      tier = 2;
    else if (startsAWord(folded.lowerName, q))
      tier = 3;
    else
      continue;
    // A rank 2 entry survives only in tier 0, that is, when its whole symbol was typed.
    if (folded.rank == 2 && tier != 0) continue;
    buckets[static_cast<size_t>(tier * kRanks + folded.rank)].push_back(i);
  }

  const auto bySymbol = [this](std::uint32_t a, std::uint32_t b) {
    const std::string& symbolA = m_entries[a].symbol;
    const std::string& symbolB = m_entries[b].symbol;
    // Within the symbol tiers shorter symbols come first, so "AB" precedes "AAPL" even though
    // "AAPL" sorts first alphabetically.
    if (symbolA.size() != symbolB.size()) return symbolA.size() < symbolB.size();
    return symbolA < symbolB;
  };
  const auto byName = [this](std::uint32_t a, std::uint32_t b) {
    const int order = m_folded[a].lowerName.compare(m_folded[b].lowerName);
    // Equal names fall back to the symbol, so the order is total.
    return order != 0 ? order < 0 : m_entries[a].symbol < m_entries[b].symbol;
  };
  std::vector<SymbolSuggestion> rows;
  for (size_t b = 0; b < buckets.size() && rows.size() < maxCount; ++b) {
    std::vector<std::uint32_t>& bucket = buckets[b];
    // taken is what still fits: with maxCount 8, five rows already taken and a bucket of 4000,
    // only the best 3 are sorted.
    const auto taken = static_cast<std::ptrdiff_t>(std::min(maxCount - rows.size(), bucket.size()));
    // Buckets 0 to 5 (tiers 0 and 1) sort by symbol and the rest sort by name.
    if (b / kRanks <= 1)
      std::partial_sort(bucket.begin(), bucket.begin() + taken, bucket.end(), bySymbol);
    else
      std::partial_sort(bucket.begin(), bucket.begin() + taken, bucket.end(), byName);
    for (auto it = bucket.begin(); it != bucket.begin() + taken; ++it) {
      const SymbolEntry& entry = m_entries[*it];
      rows.push_back({entry.symbol, entry.name, entry.isEtf, entry.isSpecial});
    }
  }
  return rows;
}

std::string CSymbolDirectory::symbolForCompanyName(std::string_view name) const {
  // Only the first three suggestions are checked, so an exactly named company ranked lower is not
  // found.
  for (const SymbolSuggestion& row : suggest(name, 3))
    if (equalsNoCase(row.name, name)) return row.symbol;
  return {};
}

}  // namespace pv
