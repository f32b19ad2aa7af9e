/*
 * Derives how a row is painted from the report's per-row kind, flags and sign. reportRowLook gives
 * the fill, ink and font style, reportCellInk overrides the ink in sign columns, and
 * reportCellSpan lets heading and total texts run over their empty neighbours.
 */
#include "reports/report_row_look.h"

#include <algorithm>

namespace pv {

ReportRowLook reportRowLook(const Report& report, std::size_t row) {
  ReportRowLook look;
  const int kind = report.rowKind(row);
  const int flags = report.rowFlags(row);
  // Fill precedence: the row kind comes first, then alert over short, so a short position with a
  // fired alert shows the alert fill.
  if (kind == kRowHeading)
    look.fill = ReportFill::heading;
  else if (kind == kRowTotal)
    look.fill = ReportFill::total;
  else if (flags & kFlagAlert)
    look.fill = ReportFill::firedAlert;
  else if (flags & kFlagShort)
    look.fill = ReportFill::shortPosition;
  if (flags & kFlagInactive) look.ink = ReportInk::inactive;
  look.bold = kind != kRowOrdinary;
  // A heading or total row is never italic, even when it carries the cached-quote flag.
  look.italic = kind == kRowOrdinary && (flags & kFlagCachedQuote);
  return look;
}

ReportInk reportCellInk(const Report& report, std::size_t row, std::size_t column) {
  const ReportInk rowInk = reportRowLook(report, row).ink;
  const bool signColumn = std::find(report.signColumns.begin(), report.signColumns.end(), static_cast<int>(column)) !=
                          report.signColumns.end();
  // Inactive ink wins over the sign, and a zero sign keeps the row's ink.
  if (!signColumn || rowInk == ReportInk::inactive || report.rowSign(row) == 0) return rowInk;
  return report.rowSign(row) > 0 ? ReportInk::positive : ReportInk::negative;
}

std::size_t reportCellSpan(const Report& report, std::size_t row, std::size_t column) {
  const std::size_t columns = report.columns.size();
  if (report.rowKind(row) == kRowOrdinary || column >= columns) return 1;
  // A right-aligned text would move away from its own column's edge.
  if (column < report.rightAligned.size() && report.rightAligned[column]) return 1;
  if (report.cell(row, column).empty()) return 1;
  std::size_t end = column + 1;
  while (end < columns && report.cell(row, end).empty()) ++end;
  return end - column;
}

}  // namespace pv
