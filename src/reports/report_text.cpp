#include "reports/report.h"

#include "model/text_utils.h"
#include "reports/csv_table.h"

namespace pv {

void Report::addRow(std::vector<std::string> cells, int kind, double signOf, int flags) {
  rows.push_back(std::move(cells));
  rowKind.push_back(kind);
  rowSign.push_back(signOf > 1e-9 ? 1 : signOf < -1e-9 ? -1 : 0);
  rowFlags.push_back(flags);
}

void Report::reserve(size_t rowCount) {
  rows.reserve(rowCount);
  rowKind.reserve(rowCount);
  rowSign.reserve(rowCount);
  rowFlags.reserve(rowCount);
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
  if (from == 0 && to == 0) return "All dates";
  if (from == 0) return "Through " + formatDate(to);
  if (to == 0) return "From " + formatDate(from);
  return formatDate(from) + " to " + formatDate(to);
}

bool inRange(DayNumber date, DayNumber from, DayNumber to) {
  return (from == 0 || date >= from) && (to == 0 || date <= to);
}

std::string reportCsv(const Report& report) {
  return "\xEF\xBB\xBF" + tableCsv(TextTable{report.columns, report.rightAligned, report.rows});
}

std::string reportClipboardText(const Report& report) {
  std::string out;
  const auto appendLine = [&out](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) out += '\t';
      out += cells[i];
    }
    out += "\r\n";
  };
  appendLine(report.columns);
  for (const auto& row : report.rows) appendLine(row);
  return out;
}

std::string reportFileName(const Report& report) {
  std::string name;
  for (const char c : replaceAll(report.title, " / ", " "))
    if (std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos) name += c;
  return name + ".csv";
}

}  // namespace pv
