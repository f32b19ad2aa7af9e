/*
 * Writes tables as CSV with CRLF line ends: right-aligned cells that parse as numbers are
 * rewritten by formatTrimmed, and a cell holding a comma, quote or line break is quoted.
 */
#include "reports/csv_table.h"

#include "model/number_format.h"
#include "model/text_utils.h"

namespace pv {
namespace {

void appendCell(std::string& out, const std::string& text, bool rightAligned) {
  std::string cell = text;
  if (rightAligned) {
    if (const auto number = parseNumber(text, false)) {
      cell = formatTrimmed(*number, 6);
      // A percent sign lost in the rewrite is put back, so "12.50%" stays a percentage.
      if (!text.empty() && text.back() == '%') cell += '%';
    }
  }
  if (cell.find_first_of(",\"\r\n") == std::string::npos) {
    out += cell;
    return;
  }
  out += '"';
  // Inner quotes are doubled: He said "hi" becomes "He said ""hi""".
  out += replaceAll(cell, "\"", "\"\"");
  out += '"';
}

}  // namespace

void appendCsvLine(std::string& out, const std::vector<std::string>& cells, const std::vector<bool>& rightAligned) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    // A column past the end of rightAligned counts as left-aligned and is written as it stands.
    appendCell(out, cells[i], i < rightAligned.size() && rightAligned[i]);
  }
  out += "\r\n";
}

std::string tableCsv(const TextTable& table) {
  std::string out;
  // The title row is passed no alignment, so titles are never rewritten as numbers.
  appendCsvLine(out, table.titles, {});
  for (const auto& row : table.rows) appendCsvLine(out, row, table.rightAligned);
  return out;
}

}  // namespace pv
