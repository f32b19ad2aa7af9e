#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pv {

// One listed security. The name is the company's (cleaned) for shares, the listing's own for
// an ETF.
struct SymbolEntry {
  std::string symbol;  // upper-case, as listed
  std::string name;
  bool isEtf = false;
  bool isSpecial = false;  // a warrant, right, unit, preferred issue...; never for an ETF
};

// Entries in the order read; a symbol read again is dropped, so the first file read wins.
class ListedEntries {
 public:
  bool add(SymbolEntry entry);
  std::vector<SymbolEntry>& entries() { return m_entries; }
  size_t size() const { return m_entries.size(); }

 private:
  std::vector<SymbolEntry> m_entries;
  std::unordered_set<std::string> m_seen;
};

// Column names of the symbol in the two listed-symbol files.
inline constexpr std::string_view kNasdaqSymbolColumn = "Symbol";
inline constexpr std::string_view kOtherSymbolColumn = "ACT Symbol";

// Reads one listed-symbol file ("|"-separated, header first, columns found by name; test
// issues, the "File Creation Time" footer and damaged lines skipped) into `into`. Returns how
// many entries it added; a header without the symbol or name column adds none.
size_t parseListedFile(std::string_view text, std::string_view symbolColumn, ListedEntries& into);

}  // namespace pv
