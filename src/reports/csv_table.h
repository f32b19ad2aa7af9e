#pragma once
#include <string>
#include <vector>

namespace pv {

// A table of cell texts as a list or report shows them.
struct TextTable {
  std::vector<std::string> titles;
  std::vector<bool> rightAligned;
  std::vector<std::vector<std::string>> rows;
};

// CSV text of a table, lines ended by CR LF: numbers in right-aligned columns are written plain
// (up to 6 decimals, no thousands separators, "%" kept), cells with a comma, quote or line break
// are quoted. No byte-order mark; callers that write files put it in front.
std::string tableCsv(const TextTable& table);
// One line of that text, appended.
void appendCsvLine(std::string& out, const std::vector<std::string>& cells, const std::vector<bool>& rightAligned);

}  // namespace pv
