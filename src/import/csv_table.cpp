#include "import/csv_table.h"

#include "model/text_decode.h"
#include "model/text_utils.h"

namespace pv {
namespace {

constexpr int kDelimiterScanLines = 30;

// Collects one row at a time; cells are trimmed as they are finished.
class RowBuilder {
 public:
  explicit RowBuilder(CsvTable& table) : m_table(table) {}

  std::string& cell() { return m_cell; }
  void begin() { m_begun = true; }
  bool cellIsBlank() const { return trimView(m_cell).empty(); }

  void endCell() {
    m_row.emplace_back(trimView(m_cell));
    m_cell.clear();
  }

  void endRow() {
    if (m_begun) {
      endCell();
      m_width = m_row.size();
      m_table.rows.push_back(std::move(m_row));
    } else {
      m_table.rows.emplace_back();
    }
    // Rows of one file are mostly as wide as the one before.
    m_row = CsvRow();
    m_row.reserve(m_width);
    m_cell.clear();
    m_begun = false;
  }

  bool pending() const { return m_begun || !m_cell.empty(); }

 private:
  CsvTable& m_table;
  CsvRow m_row;
  std::string m_cell;
  size_t m_width = 0;
  bool m_begun = false;
};

}  // namespace

char guessDelimiter(std::string_view text) {
  size_t commas = 0, semicolons = 0, tabs = 0;
  int lines = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '\n' && ++lines >= kDelimiterScanLines) break;
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',') ++commas;
    else if (c == ';') ++semicolons;
    else if (c == '\t') ++tabs;
  }
  char chosen = semicolons > commas ? ';' : ',';
  size_t count = chosen == ';' ? semicolons : commas;
  if (tabs > count) {
    chosen = '\t';
    count = tabs;
  }
  return count == 0 ? ',' : chosen;
}

CsvTable splitCsv(std::string_view text) {
  CsvTable table;
  table.delimiter = guessDelimiter(text);
  const char delimiter = table.delimiter;
  const auto special = [delimiter](char c) { return c == delimiter || c == '"' || c == '\r' || c == '\n'; };
  RowBuilder row(table);
  bool quoted = false;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (quoted) {
      const size_t quote = text.find('"', i);
      if (quote == std::string_view::npos) {
        row.cell().append(text.substr(i));
        break;
      }
      row.cell().append(text.substr(i, quote - i));
      if (quote + 1 < n && text[quote + 1] == '"') {
        row.cell().push_back('"');
        i = quote + 2;
      } else {
        quoted = false;
        i = quote + 1;
      }
      continue;
    }
    // Ordinary bytes are taken as one run up to the next delimiter, quote or line end.
    size_t end = i;
    while (end < n && !special(text[end])) ++end;
    if (end > i) {
      const std::string_view run = text.substr(i, end - i);
      if (run.find_first_not_of(" \t") != std::string_view::npos) row.begin();
      row.cell().append(run);
      i = end;
      continue;
    }
    const char c = text[i++];
    if (c == '"') {
      row.begin();
      if (row.cellIsBlank()) {
        row.cell().clear();
        quoted = true;
      } else {
        row.cell().push_back(c);
      }
    } else if (c == delimiter) {
      row.begin();
      row.endCell();
    } else if (c == '\r' && i < n && text[i] == '\n') {
      continue;
    } else {
      row.endRow();
    }
  }
  if (row.pending()) row.endRow();
  return table;
}

CsvTable readCsv(std::string_view bytes) { return splitCsv(decodeTextFile(bytes)); }

}  // namespace pv
