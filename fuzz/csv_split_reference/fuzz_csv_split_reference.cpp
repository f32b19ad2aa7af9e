// The fast CSV splitter (word-at-a-time scans, cells built in place in the table's own text)
// must give exactly the rows and cells of a plain byte-by-byte reading of the same rules.
#include "import/csv_table.h"
#include "model/text_utils.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One byte at a time: a quote opens a quoted cell only where nothing but blanks came before it
// in the cell; doubled quotes inside are one quote; a row starts with its first byte that is
// not a space or tab; blank lines are rows without cells; CR LF, CR and LF end rows.
Rows referenceSplit(std::string_view text, char delimiter) {
  Rows rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false, begun = false;
  const auto endCell = [&] {
    row.emplace_back(pv::trimView(cell));
    cell.clear();
  };
  const auto endRow = [&] {
    if (begun) endCell();
    rows.push_back(begun ? row : std::vector<std::string>{});
    row.clear();
    cell.clear();
    begun = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool next = i + 1 < text.size();
    if (quoted) {
      if (c != '"') cell += c;
      else if (next && text[i + 1] == '"') cell += text[++i];
      else quoted = false;
    } else if (c == '"') {
      begun = true;
      if (pv::trimView(cell).empty()) {
        cell.clear();
        quoted = true;
      } else {
        cell += c;
      }
    } else if (c == delimiter) {
      begun = true;
      endCell();
    } else if (c == '\r' && next && text[i + 1] == '\n') {
      continue;
    } else if (c == '\r' || c == '\n') {
      endRow();
    } else {
      if (c != ' ' && c != '\t') begun = true;
      cell += c;
    }
  }
  if (begun || !cell.empty()) endRow();
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pv::CsvTable table = pv::splitCsv(text);
  const Rows expected = referenceSplit(text, table.delimiter);
  if (table.rows.size() != expected.size()) std::abort();
  for (size_t r = 0; r < expected.size(); ++r) {
    if (table.rows[r].size() != expected[r].size()) std::abort();
    for (size_t c = 0; c < expected[r].size(); ++c)
      if (table.rows[r][c] != expected[r][c]) std::abort();
  }
  return 0;
}
