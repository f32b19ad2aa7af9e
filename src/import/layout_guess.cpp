/*
 * Guesses how a CSV file writes dates and numbers by letting cells vote. Each cell of the data
 * rows is first tried as a three-part date; if it doesn't have that shape, it is tried as a
 * number. The votes then set the layout's date order and decimal comma.
 */
#include "import/layout_guess.h"

#include <algorithm>

namespace pv {
namespace {

// The limit counts table rows from the top, header and title lines included, not data rows.
constexpr size_t kGuessRowLimit = 400;

struct Votes {
  int monthFirst = 0, dayFirst = 0, decimalComma = 0, decimalPoint = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of 1 to 4 digits at pos; -1 when there is none.
int digitRun(std::string_view s, size_t& pos) {
  const size_t start = pos;
  int value = 0;
  while (pos < s.size() && isDigit(s[pos]) && pos - start < 5) value = value * 10 + (s[pos++] - '0');
  const size_t length = pos - start;
  return length >= 1 && length <= 4 ? value : -1;
}

// A cell shaped A s B s C (same separator -, . or /) votes on the date order; true when the
// cell had that shape.
bool dateEvidence(std::string_view cell, Votes& votes) {
  size_t pos = 0;
  const int a = digitRun(cell, pos);
  if (a < 0 || pos >= cell.size()) return false;
  const char sep = cell[pos++];
  if (sep != '-' && sep != '.' && sep != '/') return false;
  const int b = digitRun(cell, pos);
  if (b < 0 || pos >= cell.size() || cell[pos++] != sep) return false;
  const int c = digitRun(cell, pos);
  if (c < 0 || pos != cell.size()) return false;
  // Zero parts and first or second parts of 32 or more are refused, so "2024-03-15" is not a date
  // here. It goes on to numberEvidence, where it strips to digits only and casts no vote.
  if (a <= 0 || b <= 0 || c <= 0 || a >= 32 || b >= 32) return false;
  // With '/' or '-', "03/15/2024" votes month-first, "15/03/2024" votes day-first, and
  // "03/04/2024" casts no vote but still counts as a date. A '.' separator always votes day-first.
  if (sep != '.' && a <= 12) {
    if (b > 12) ++votes.monthFirst;
  } else {
    ++votes.dayFirst;
  }
  return true;
}

void numberEvidence(std::string_view cell, Votes& votes) {
  std::string kept;
  for (char c : cell) {
    // Currency signs, spaces, brackets and signs are dropped; any other character that is not a
    // digit, '.' or ',' means the cell is not a number.
    if (c == ' ' || c == '$' || c == '(' || c == ')' || c == '+' || c == '-') continue;
    if (!isDigit(c) && c != '.' && c != ',') return;
    kept.push_back(c);
  }
  if (kept.empty()) return;
  const size_t comma = kept.rfind(',');
  const size_t point = kept.rfind('.');
  const bool hasComma = comma != std::string::npos;
  const bool hasPoint = point != std::string::npos;
  // The last separator decides. A lone separator followed by exactly 3 digits is read as thousands
  // grouping and casts no vote: "1,234" gives none, "1,23" and "1.234,56" vote comma, and
  // "1,234.56" votes point.
  if (hasComma && (!hasPoint || point < comma)) {
    const bool thousands = !hasPoint && kept.size() - comma - 1 == 3;
    if (!thousands) ++votes.decimalComma;
  } else if (hasPoint) {
    const bool thousands = !hasComma && kept.size() - point - 1 == 3;
    if (!thousands) ++votes.decimalPoint;
  }
}

}  // namespace

void guessNumberStyle(const CsvTable& table, ImportLayout& layout) {
  Votes votes;
  const size_t end = std::min(table.rows.size(), kGuessRowLimit);
  // Without a header, firstDataRow is 0; the max guards against a negative value.
  for (size_t r = static_cast<size_t>(std::max(layout.firstDataRow, 0)); r < end; ++r) {
    const CsvRow& row = table.rows[r];
    if (isCommentRow(row)) continue;
    for (std::string_view cell : row)
      if (!dateEvidence(cell, votes)) numberEvidence(cell, votes);
  }
  // Ties, including no votes at all, give a decimal point and month-day-year.
  layout.decimalComma = votes.decimalComma > votes.decimalPoint;
  layout.dateOrder = votes.dayFirst > votes.monthFirst ? DateOrder::dayMonthYear : DateOrder::monthDayYear;
}

}  // namespace pv
