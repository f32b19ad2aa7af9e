/*
 * Applies the user's corrections to a detected layout. A layout can be chosen by name, the header
 * line set by hand, or one column's role forced. Each correction switches the layout to generic
 * where the detected columns no longer apply.
 */
#include "import/layout_overrides.h"

#include <algorithm>

namespace pv {
ImportLayout chooseLayout(const CsvTable& table, const ImportLayout& current, std::string_view name,
                          std::string& notice) {
  ImportLayout chosen = detectLayout(table, name);
  // The user's style choices are carried over, so re-detecting under a new name doesn't undo them.
  chosen.dateOrder = current.dateOrder;
  chosen.decimalComma = current.decimalComma;
  chosen.skipMoneyMarket = current.skipMoneyMarket;
  notice.clear();
  if (chosen.name != name)
    notice = "This file doesn't have the " + std::string(name) + " columns. Using " + chosen.name + ".";
  return chosen;
}

void setHeaderLine(const CsvTable& table, ImportLayout& layout, int line) {
  // The line is clamped into 0 to the row count; a line equal to the row count makes the last row
  // the header, with no data after it.
  line = std::clamp(line, 0, static_cast<int>(table.rows.size()));
  layout.firstDataRow = line;
  layout.headerLine = line - 1;
  if (line < 1) return;
  layout.name = kGenericLayoutName;
  // The copy starts at the header row, so generic detection sees that row first. It keeps at most
  // kLayoutDetectRows rows, together with the delimiter and the cells the rows are read from.
  CsvTable rest;
  rest.cells = table.cells;
  rest.delimiter = table.delimiter;
  const auto from = table.rows.begin() + (line - 1);
  const auto to = from + static_cast<std::ptrdiff_t>(std::min(kLayoutDetectRows, table.rows.size() - static_cast<size_t>(line - 1)));
  rest.rows.assign(from, to);
  const ImportLayout generic = detectLayout(rest, kGenericLayoutName);
  // The roles are taken over only when generic detection picks that same row as the header. If the
  // row names fewer than two known roles, the old roles stay.
  if (generic.headerLine == 0) layout.columnRoles = generic.columnRoles;
}

void setColumnRole(ImportLayout& layout, size_t column, ColumnRole role) {
  if (column >= layout.columnRoles.size()) layout.columnRoles.resize(column + 1, ColumnRole::ignore);
  // Other holders of the role are cleared so that it stays on one column; ignore is not cleared,
  // since any number of columns may be ignored.
  if (role != ColumnRole::ignore)
    std::replace(layout.columnRoles.begin(), layout.columnRoles.end(), role, ColumnRole::ignore);
  layout.columnRoles[column] = role;
  layout.name = kGenericLayoutName;
}

}  // namespace pv
