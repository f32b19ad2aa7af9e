#pragma once
#include <cstddef>
#include <string>
#include <string_view>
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

// Entries gathered from the listed files, then ordered by symbol with only the first entry
// read of each symbol kept, so that the file read first wins.
class ListedEntries {
 public:
  void add(SymbolEntry entry) { m_entries.push_back(std::move(entry)); }
  void reserve(size_t count) { m_entries.reserve(count); }
  // The entries by symbol, one per symbol; leaves this empty.
  std::vector<SymbolEntry> takeSorted();

 private:
  std::vector<SymbolEntry> m_entries;  // in the order read
};

// Column names of the symbol in the two listed-symbol files.
inline constexpr std::string_view kNasdaqSymbolColumn = "Symbol";
inline constexpr std::string_view kOtherSymbolColumn = "ACT Symbol";

// Reads one listed-symbol file ("|"-separated, header first, columns found by name; test
// issues, the "File Creation Time" footer and damaged lines skipped) into `into`. Returns how
// many lines it took; a header without the symbol or name column takes none.
size_t parseListedFile(std::string_view text, std::string_view symbolColumn, ListedEntries& into);

}  // namespace pv
