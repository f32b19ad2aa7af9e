#pragma once
#include "symbols/listed_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// A row of the suggestion list or of an online lookup (whose flags are both false).
struct SymbolSuggestion {
  std::string symbol;
  std::string name;
  bool isEtf = false;
  bool isSpecial = false;
};

// Every listed security by symbol. Built whole on one thread and never changed once shared,
// so readers holding one need no lock.
class CSymbolDirectory {
 public:
  CSymbolDirectory() = default;
  // The Nasdaq-listed text first, so that its entry wins over the other-listed one.
  CSymbolDirectory(std::string_view nasdaqListed, std::string_view otherListed, std::int64_t timestamp);

  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  // Unix seconds of the data: the older file's write time after a load, the time of a download.
  std::int64_t timestamp() const { return m_timestamp; }
  // Entries ordered by symbol.
  const std::vector<SymbolEntry>& entries() const { return m_entries; }

  // The entry filed under toDirectoryKey(symbol), or null.
  const SymbolEntry* find(std::string_view symbol) const;
  std::string lookupCompanyName(std::string_view symbol) const;
  bool isEtfSymbol(std::string_view symbol) const;

  // Up to `maxCount` rows for a typed text: the exact symbol, symbols starting with it, names
  // starting with it, names with a word starting with it; within each, plain shares before
  // ETFs, and warrants and other special issues only when their symbol is typed in full.
  std::vector<SymbolSuggestion> suggest(std::string_view text, size_t maxCount) const;

  // The symbol of a company known by exactly this name (ASCII case aside) among the first three
  // suggestions for it; "" when there is none. Guesses the symbols of imported rows.
  std::string symbolForCompanyName(std::string_view name) const;

 private:
  // What the suggestions compare, worked out once per load rather than once per keystroke.
  struct Folded {
    std::string lowerName;
    signed char rank;  // 0 plain share, 1 ETF or ETN, 2 other: offered only on an exact match
  };

  std::vector<SymbolEntry> m_entries;
  std::vector<Folded> m_folded;  // parallel to m_entries
  std::int64_t m_timestamp = 0;
};

}  // namespace pv
