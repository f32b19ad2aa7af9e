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
      m_table.rows.push_back(std::move(m_row));
    } else {
      m_table.rows.emplace_back();
    }
    m_row = CsvRow();
    m_cell.clear();
    m_begun = false;
  }

  bool pending() const { return m_begun || !m_cell.empty(); }

 private:
  CsvTable& m_table;
  CsvRow m_row;
  std::string m_cell;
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
  RowBuilder row(table);
  bool quoted = false;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        row.cell().push_back(c);
      } else if (i + 1 < n && text[i + 1] == '"') {
        row.cell().push_back('"');
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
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
    } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
      continue;
    } else if (c == '\n' || c == '\r') {
      row.endRow();
    } else {
      if (c != ' ' && c != '\t') row.begin();
      row.cell().push_back(c);
    }
  }
  if (row.pending()) row.endRow();
  return table;
}

CsvTable readCsv(std::string_view bytes) { return splitCsv(decodeTextFile(bytes)); }

}  // namespace pv
