#include "import/csv_table.h"

#include "model/text_decode.h"
#include "model/text_utils.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pv {
namespace {

constexpr int kDelimiterScanLines = 30;

// Builds the rows in the table's own text: each cell's characters (quotes taken out, doubled
// quotes made single) are moved down to the write position, which never passes the read
// position because no input byte yields more than one output byte. Cells are views of the
// written part, trimmed as they are finished.
class RowBuilder {
 public:
  RowBuilder(CsvTable& table, char* text) : m_table(table), m_text(text) {}

  void append(size_t from, size_t length) {
    if (from != m_write) std::memmove(m_text + m_write, m_text + from, length);
    m_write += length;
  }
  void push(char c) { m_text[m_write++] = c; }
  void clearCell() { m_write = m_cellStart; }
  void begin() { m_begun = true; }
  bool cellIsBlank() const { return trimView(cell()).empty(); }

  void endCell() {
    m_row.push_back(trimView(cell()));
    m_cellStart = m_write;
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
    m_cellStart = m_write;
    m_begun = false;
  }

  bool pending() const { return m_begun || m_write > m_cellStart; }

 private:
  std::string_view cell() const { return {m_text + m_cellStart, m_write - m_cellStart}; }

  CsvTable& m_table;
  char* m_text;
  CsvRow m_row;
  size_t m_write = 0;
  size_t m_cellStart = 0;
  size_t m_width = 0;
  bool m_begun = false;
};

// Marks the bytes that end a run of ordinary cell text.
std::array<bool, 256> specialBytes(char delimiter) {
  std::array<bool, 256> special{};
  for (char c : {delimiter, '"', '\r', '\n'}) special[static_cast<unsigned char>(c)] = true;
  return special;
}

CsvTable splitOwnedText(std::string decoded) {
  auto owned = std::make_shared<std::string>(std::move(decoded));
  CsvTable table;
  table.delimiter = guessDelimiter(*owned);
  table.rows.reserve(static_cast<size_t>(std::count(owned->begin(), owned->end(), '\n')) + 1);
  const char delimiter = table.delimiter;
  const std::array<bool, 256> special = specialBytes(delimiter);
  // Reads ahead of the writes only, so the view always shows the bytes still to be read.
  const std::string_view text = *owned;
  RowBuilder row(table, owned->data());
  bool quoted = false;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (quoted) {
      const size_t quote = text.find('"', i);
      if (quote == std::string_view::npos) {
        row.append(i, n - i);
        break;
      }
      row.append(i, quote - i);
      if (quote + 1 < n && text[quote + 1] == '"') {
        row.push('"');
        i = quote + 2;
      } else {
        quoted = false;
        i = quote + 1;
      }
      continue;
    }
    // Ordinary bytes are taken as one run up to the next delimiter, quote or line end.
    size_t end = i;
    while (end < n && !special[static_cast<unsigned char>(text[end])]) ++end;
    if (end > i) {
      if (text.substr(i, end - i).find_first_not_of(" \t") != std::string_view::npos) row.begin();
      row.append(i, end - i);
      i = end;
      continue;
    }
    const char c = text[i++];
    if (c == '"') {
      row.begin();
      if (row.cellIsBlank()) {
        row.clearCell();
        quoted = true;
      } else {
        row.push(c);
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
  table.text = std::move(owned);
  return table;
}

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

CsvTable splitCsv(std::string_view text) { return splitOwnedText(std::string(text)); }

CsvTable readCsv(std::string_view bytes) { return splitOwnedText(decodeTextFile(bytes)); }

}  // namespace pv
