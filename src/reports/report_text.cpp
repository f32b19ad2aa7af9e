/*
 * Stores report rows and turns a report into text. Each row records where its cells live. One
 * place is a vector of strings given with the row, marked by kGivenTexts. The other is a shared
 * ReportRowTexts registered by addRowTexts, reached by its 1-based handle and a row index. cell
 * and rowCells read through that indirection, and reportCsv and reportClipboardText write the
 * column line and then each row. The date helpers treat a day of 0 as an open end of the range.
 */
#include "reports/report.h"

#include "model/text_utils.h"
#include "reports/csv_table.h"

namespace pv {

void Report::push(std::uint32_t texts, std::uint32_t index, int kind, double signOf, int flags) {
  // Only the sign of signOf is kept, with a 1e-9 dead band: 3e-12 stores 0, 0.01 stores 1 and -0.5
  // stores -1.
  m_rows.push_back({texts, index, kind, signOf > 1e-9 ? 1 : signOf < -1e-9 ? -1 : 0, flags});
}

void Report::addRow(std::vector<std::string> cells, int kind, double signOf, int flags) {
  // The index is taken before the push, so it names the cell vector appended on the next line.
  push(kGivenTexts, static_cast<std::uint32_t>(m_given.size()), kind, signOf, flags);
  m_given.push_back(std::move(cells));
}

std::uint32_t Report::addRowTexts(std::shared_ptr<const ReportRowTexts> texts) {
  m_made.push_back(std::move(texts));
  // Returns the size after the push, so handles start at 1; cell subtracts 1 to reach the entry.
  return static_cast<std::uint32_t>(m_made.size());
}

void Report::addMadeRow(std::uint32_t texts, std::uint32_t index, int kind, double signOf, int flags) {
  push(texts, index, kind, signOf, flags);
}

void Report::reserve(std::size_t rowCount) { m_rows.reserve(rowCount); }

std::string Report::cell(std::size_t row, std::size_t column) const {
  const Row& at = m_rows[row];
  // A made row asks its shared texts for its own index. A given row returns an empty string for a
  // column past the end of its vector, so short rows pad out.
  if (at.texts != kGivenTexts) return m_made[at.texts - 1]->cell(at.index, column);
  const std::vector<std::string>& cells = m_given[at.index];
  return column < cells.size() ? cells[column] : std::string();
}

std::vector<std::string> Report::rowCells(std::size_t row) const {
  const Row& at = m_rows[row];
  // A given row comes back as stored, whatever its length. A made row is read one column at a
  // time, giving exactly columns.size() cells.
  if (at.texts == kGivenTexts) return m_given[at.index];
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) cells.push_back(cell(row, c));
  return cells;
}

const char* reportKindText(ReportKind kind) {
  switch (kind) {
    case ReportKind::transactions: return "Transactions";
    case ReportKind::gainLoss: return "Gain / Loss";
    case ReportKind::allocation: return "Allocation";
  }
  return "";
}

const char* groupingText(AllocationGrouping grouping) {
  switch (grouping) {
    case AllocationGrouping::symbol: return "Symbol";
    case AllocationGrouping::category: return "Category";
    case AllocationGrouping::portfolio: return "Portfolio";
  }
  return "";
}

std::string rangeText(DayNumber from, DayNumber to) {
  // (0, 0) gives "All dates"; only a to day gives "Through" and that date; only a from day gives
  // "From" and that date.
  if (from == 0 && to == 0) return "All dates";
  if (from == 0) return "Through " + formatDate(to);
  if (to == 0) return "From " + formatDate(from);
  return formatDate(from) + " to " + formatDate(to);
}

Status checkReportRange(DayNumber from, DayNumber to) {
  // An open end never fails; only two set days with from after to do.
  if (from == 0 || to == 0 || from <= to) return Status::success();
  return Status::failure(StatusKind::badInput,
                         "The From date (" + formatDate(from) + ") is after the To date (" + formatDate(to) + ").");
}

bool inRange(DayNumber date, DayNumber from, DayNumber to) {
  // Both ends are inclusive, and a 0 bound admits every date on its side.
  return (from == 0 || date >= from) && (to == 0 || date <= to);
}

std::string reportCsv(const Report& report) {
  // The output starts with three fixed bytes. Then comes the header line with no alignment flags,
  // then one line per row with the report's rightAligned flags.
  std::string out = "\xEF\xBB\xBF";
  appendCsvLine(out, report.columns, {});
  for (std::size_t r = 0; r < report.rowCount(); ++r) appendCsvLine(out, report.rowCells(r), report.rightAligned);
  return out;
}

std::string reportClipboardText(const Report& report) {
  std::string out;
  // Cells are joined by tabs as they are, with no quoting, and each line ends in CR LF.
  const auto appendLine = [&out](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) out += '\t';
      out += cells[i];
    }
    out += "\r\n";
  };
  appendLine(report.columns);
  for (std::size_t r = 0; r < report.rowCount(); ++r) appendLine(report.rowCells(r));
  return out;
}

std::string reportFileName(const Report& report) {
  std::string name;
  // " / " first becomes one space, so "Gain / Loss" gives "Gain Loss". Then every character in the
  // set below is dropped, so "A: B" gives "A B.csv".
  for (const char c : replaceAll(report.title, " / ", " "))
    if (std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos) name += c;
  return name + ".csv";
}

}  // namespace pv
