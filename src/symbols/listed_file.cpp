/*
 * Parses a "|"-separated listed-symbol file. The first non-empty line is the header, which locates
 * columns by name. Each later line becomes a SymbolEntry whose name is cleaned, or only trimmed
 * for an ETF. Entries collect in a ListedEntries in the order read. takeSorted then orders them by
 * symbol and keeps the first of each, so when several files are parsed into one collection, the
 * earlier file wins duplicates.
 */
#include "symbols/listed_file.h"

#include "model/text_utils.h"
#include "symbols/company_name.h"
#include "symbols/symbol_text.h"

#include <algorithm>
#include <cstdint>

namespace pv {
namespace {

// Marks a column that the header lacks.
constexpr size_t kNoColumn = static_cast<size_t>(-1);

void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  for (;;) {
    const size_t bar = line.find('|');
    // Every bar starts a new field, even an empty one, so "A|B|" gives three fields, the last one
    // empty.
    fields.push_back(line.substr(0, bar));
    if (bar == std::string_view::npos) return;
    line.remove_prefix(bar + 1);
  }
}

// Calls `onLine` for each non-empty line, without its LF and one trailing CR; stops when it
// returns false.
template <class OnLine>
void forEachLine(std::string_view text, OnLine onLine) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && !onLine(line)) return;
  }
}

struct Columns {
  size_t symbol = kNoColumn, name = kNoColumn, etf = kNoColumn, testIssue = kNoColumn;
  // The largest index among the columns found; a row needs more fields than this to be read.
  size_t highest = 0;
};

bool readHeader(const std::vector<std::string_view>& header, std::string_view symbolColumn, Columns& columns) {
  for (size_t i = 0; i < header.size(); ++i) {
    std::string_view field = header[i];
    // A UTF-8 byte-order mark before the first header name is dropped so that the name still
    // matches.
    if (i == 0 && field.substr(0, 3) == "\xEF\xBB\xBF") field.remove_prefix(3);
    if (equalsNoCase(field, symbolColumn))
      columns.symbol = i;
    else if (equalsNoCase(field, "Security Name"))
      columns.name = i;
    else if (equalsNoCase(field, "ETF"))
      columns.etf = i;
    else if (equalsNoCase(field, "Test Issue"))
      columns.testIssue = i;
  }
  if (columns.symbol == kNoColumn || columns.name == kNoColumn) return false;
  for (const size_t index : {columns.symbol, columns.name, columns.etf, columns.testIssue})
    if (index != kNoColumn) columns.highest = std::max(columns.highest, index);
  return true;
}

}  // namespace

std::vector<SymbolEntry> ListedEntries::takeSorted() {
  // Sorting positions rather than entries moves each entry once; equal symbols keep the order read.
  std::vector<std::uint32_t> order(m_entries.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Ties are broken by read position because std::sort is not stable; without this, the duplicate
  // kept could be any of them.
  std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    const int bySymbol = m_entries[a].symbol.compare(m_entries[b].symbol);
    return bySymbol != 0 ? bySymbol < 0 : a < b;
  });
  std::vector<SymbolEntry> sorted;
  sorted.reserve(order.size());
  for (const std::uint32_t i : order)
    if (sorted.empty() || sorted.back().symbol != m_entries[i].symbol) sorted.push_back(std::move(m_entries[i]));
  m_entries.clear();
  return sorted;
}

size_t parseListedFile(std::string_view text, std::string_view symbolColumn, ListedEntries& into) {
  std::vector<std::string_view> fields;
  Columns columns;
  bool headerRead = false;
  size_t taken = 0;
  forEachLine(text, [&](std::string_view line) {
    splitFields(line, fields);
    if (!headerRead) {
      headerRead = true;
      // A header lacking the symbol or name column returns false, which stops forEachLine, so the
      // file contributes no entries.
      return readHeader(fields, symbolColumn, columns);
    }
    // Rows too short to hold every column found are skipped rather than read out of range.
    if (line.substr(0, 18) == "File Creation Time" || fields.size() <= columns.highest) return true;
    if (columns.testIssue != kNoColumn && fields[columns.testIssue] == "Y") return true;
    SymbolEntry entry;
    entry.symbol = upperAscii(decodeUtf8Replacing(fields[columns.symbol]));
    if (entry.symbol.empty()) return true;
    entry.isEtf = columns.etf != kNoColumn && fields[columns.etf] == "Y";
    const std::string name = decodeUtf8OrAnsi(fields[columns.name]);
    if (entry.isEtf) {
      entry.name = std::string(trimDirectoryBlanks(name));
    } else {
      // Only non-ETF rows are tested for special issues, so isSpecial stays false for every ETF.
      entry.isSpecial = isSpecialIssueName(lowerAscii(name));
      entry.name = cleanCompanyName(name);
    }
    into.add(std::move(entry));
    ++taken;
    return true;
  });
  return taken;
}

}  // namespace pv
