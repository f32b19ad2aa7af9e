#include "import/csv_table.h"

#include "model/text_decode.h"
#include "model/text_utils.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace pv {
namespace {

constexpr int kDelimiterScanLines = 30;

// Builds the rows in the table's own text. A cell is a view of the text where it stands; only
// where quotes are taken out after its start (a closing quote, doubled quotes made single) are
// its later characters moved down to close the gap. The write position never passes the read
// position because no input byte yields more than one output byte. Cells are trimmed as they
// are finished and go into one array for the whole table; a row is the stretch of that array
// its line filled.
class RowBuilder {
 public:
  // `cells` must already hold room for every cell the text can yield, so that the rows, which
  // point into it, are never moved away from it.
  RowBuilder(std::vector<CsvRow>& rows, std::vector<std::string_view>& cells, char* text)
      : m_rows(rows), m_cells(cells), m_text(text) {}

  void append(size_t from, size_t length) {
    if (from != m_write) std::memmove(m_text + m_write, m_text + from, length);
    m_write += length;
  }
  void push(char c) { m_text[m_write++] = c; }
  // Drops what the cell holds so far (blanks before an opening quote) by starting it at
  // `from`, where its next bytes already stand, so they need not be moved down.
  void restartCell(size_t from) { m_cellStart = m_write = from; }
  void begin() { m_begun = true; }
  bool begun() const { return m_begun; }
  bool cellIsBlank() const { return trimView(cell()).empty(); }

  // `next` is where the following cell starts to be read.
  void endCell(size_t next) {
    m_cells.push_back(trimView(cell()));
    m_cellStart = m_write = next;
  }

  void endRow(size_t next) {
    if (m_begun) {
      endCell(next);
      m_rows.emplace_back(m_cells.data() + m_rowStart, m_cells.size() - m_rowStart);
      m_rowStart = m_cells.size();
    } else {
      m_rows.emplace_back();
    }
    m_cellStart = m_write = next;
    m_begun = false;
  }

  bool pending() const { return m_begun || m_write > m_cellStart; }

 private:
  std::string_view cell() const { return {m_text + m_cellStart, m_write - m_cellStart}; }

  std::vector<CsvRow>& m_rows;
  std::vector<std::string_view>& m_cells;
  char* m_text;
  size_t m_rowStart = 0;
  size_t m_write = 0;
  size_t m_cellStart = 0;
  bool m_begun = false;
};

// Finds the end of a run of ordinary cell text: the next delimiter, quote or line end. Most
// cells are short and most lines long, so it looks at many bytes at a time where it can.
class RunScanner {
 public:
  explicit RunScanner(char delimiter) : m_delimiter(delimiter), m_delimiters(broadcast(delimiter)) {}

  size_t runEnd(std::string_view text, size_t i) {
    const size_t n = text.size();
#if defined(__SSE2__)
    // Where the processor offers it, the ends in 64 bytes are marked in one go and the marks
    // kept for the cells that follow, which mostly end in the same stretch. Marks stay right
    // because bytes are only ever rewritten behind the read position.
    while (i + kStretch <= n) {
      if (i < m_stretchStart || i >= m_stretchStart + kStretch || !m_marked) markStretch(text, i);
      const std::uint64_t ahead = m_marks >> (i - m_stretchStart);
      if (ahead != 0) return i + static_cast<size_t>(std::countr_zero(ahead));
      i = m_stretchStart + kStretch;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t hits = zeroBytes(word ^ m_delimiters) | zeroBytes(word ^ broadcast('"')) |
                                   zeroBytes(word ^ broadcast('\r')) | zeroBytes(word ^ broadcast('\n'));
        if (hits != 0) return i + static_cast<size_t>(std::countr_zero(hits)) / 8;
      }
    }
    while (i < n && !isSpecial(text[i])) ++i;
    return i;
  }

 private:
  bool isSpecial(char c) const { return c == m_delimiter || c == '"' || c == '\r' || c == '\n'; }

#if defined(__SSE2__)
  static constexpr size_t kStretch = 64;

  void markStretch(std::string_view text, size_t from) {
    const __m128i delimiters = _mm_set1_epi8(m_delimiter), quotes = _mm_set1_epi8('"');
    const __m128i returns = _mm_set1_epi8('\r'), newlines = _mm_set1_epi8('\n');
    m_marks = 0;
    for (size_t part = 0; part < kStretch; part += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from + part));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, delimiters), _mm_cmpeq_epi8(block, quotes)),
                                        _mm_or_si128(_mm_cmpeq_epi8(block, returns), _mm_cmpeq_epi8(block, newlines)));
      m_marks |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << part;
    }
    m_stretchStart = from;
    m_marked = true;
  }
#endif

  static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  static constexpr std::uint64_t broadcast(char c) { return kOnes * static_cast<unsigned char>(c); }
  // Sets the high bit of the lowest zero byte (bytes above it may be marked too, which does no
  // harm as only the lowest mark is used).
  static constexpr std::uint64_t zeroBytes(std::uint64_t x) { return (x - kOnes) & ~x & (kOnes << 7); }

  char m_delimiter;
  std::uint64_t m_delimiters;
#if defined(__SSE2__)
  std::uint64_t m_marks = 0;
  size_t m_stretchStart = 0;
  bool m_marked = false;
#endif
};

// Blank runs do not start a row; plain loop, as find_first_not_of calls memchr for every byte.
bool spacesAndTabsOnly(std::string_view run) {
  for (char c : run)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// Upper bounds for the rows and cells the text can yield: a row ends only at a CR, an LF or the
// end of the text, and a cell only there or at a delimiter. Quoted delimiters and line ends
// and CR LF pairs are counted too, which only makes the bounds looser.
struct SplitBounds {
  size_t rows = 1;
  size_t cells = 1;
};

SplitBounds splitBounds(std::string_view text, char delimiter) {
  // Byte-wide tallies over stretches short enough not to overflow them let the compiler
  // compare sixteen or more bytes at once; wide tallies made this pass several times slower.
  constexpr size_t kStretch = 255;
  size_t lineEnds = 0, delimiters = 0;
  for (size_t from = 0; from < text.size(); from += kStretch) {
    const std::string_view stretch = text.substr(from, kStretch);
    unsigned char newlines = 0, returns = 0, stretchDelimiters = 0;
    for (size_t i = 0; i < stretch.size(); ++i) {
      newlines += stretch[i] == '\n';
      returns += stretch[i] == '\r';
      stretchDelimiters += stretch[i] == delimiter;
    }
    lineEnds += newlines + returns;
    delimiters += stretchDelimiters;
  }
  return {lineEnds + 1, lineEnds + delimiters + 1};
}

CsvTable splitOwnedText(std::string decoded) {
  auto storage = std::make_shared<CsvCells>();
  storage->text = std::move(decoded);
  CsvTable table;
  table.delimiter = guessDelimiter(storage->text);
  const char delimiter = table.delimiter;
  // The counting pass costs about what a count of lines alone did; a loose guess instead made
  // the cell array large enough to come from fresh pages for every file, which was slower.
  const SplitBounds bounds = splitBounds(storage->text, delimiter);
  table.rows.reserve(bounds.rows);
  storage->cells.reserve(bounds.cells);
  RunScanner scanner(delimiter);
  // Reads ahead of the writes only, so the view always shows the bytes still to be read.
  const std::string_view text = storage->text;
  RowBuilder row(table.rows, storage->cells, storage->text.data());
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
    const size_t end = scanner.runEnd(text, i);
    if (end > i) {
      if (!row.begun() && !spacesAndTabsOnly({text.data() + i, end - i})) row.begin();
      row.append(i, end - i);
      i = end;
      // The byte that ended the run is handled right here rather than scanned for again.
      if (i == n) break;
    }
    const char c = text[i++];
    if (c == '"') {
      row.begin();
      if (row.cellIsBlank()) {
        row.restartCell(i);
        quoted = true;
      } else {
        row.push(c);
      }
    } else if (c == delimiter) {
      row.begin();
      row.endCell(i);
    } else if (c == '\r' && i < n && text[i] == '\n') {
      continue;
    } else {
      row.endRow(i);
    }
  }
  if (row.pending()) row.endRow(n);
  table.cells = std::move(storage);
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
