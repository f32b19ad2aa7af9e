#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// The cells of one line, a stretch of the table's cell array; they view the table's text.
using CsvRow = std::span<const std::string_view>;

// The decoded text of a file and all its cells in reading order, held once for a table and
// every copy of it.
struct CsvCells {
  std::string text;
  std::vector<std::string_view> cells;
};

// A broker CSV file as trimmed text cells. A blank line is a row without cells, so that
// row index + 1 is the file's line number as long as no quoted cell spans lines.
// The rows view `cells`, which copies of the table share: copying or moving a table keeps
// its cells valid. A row copied out stays valid while any table holding `cells` lives, so a
// table made of some of another's rows must hold the same `cells`.
struct CsvTable {
  std::shared_ptr<const CsvCells> cells;
  std::vector<CsvRow> rows;
  char delimiter = ',';
};

// Comma, semicolon or tab, whichever the first 30 lines use most outside quotes.
char guessDelimiter(std::string_view text);
// Splits already decoded text into rows and trimmed cells.
CsvTable splitCsv(std::string_view text);
// Decodes the file's bytes to UTF-8 and splits them.
CsvTable readCsv(std::string_view bytes);

}  // namespace pv
