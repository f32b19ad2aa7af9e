#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// The cells of one line; they view the text of the table the row came from.
using CsvRow = std::vector<std::string_view>;

// A broker CSV file as trimmed text cells. A blank line is a row without cells, so that
// row index + 1 is the file's line number as long as no quoted cell spans lines.
// The cells view `text`, which copies of the table share: copying or moving a table keeps
// its cells valid, and a row copied out stays valid while any table holding `text` lives.
struct CsvTable {
  std::shared_ptr<const std::string> text;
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
