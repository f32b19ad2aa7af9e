#pragma once
#include "accounting/list_cells.h"

#include <set>
#include <string>
#include <vector>

namespace pv {

// Sorts the rows by a column without tearing them apart: category sections keep their heading
// first, lots stay under their holding, Cash and Total stay last. Rows that have neither a quote
// nor a position go to the end in both directions; ties are broken by ascending symbol.
void sortRows(std::vector<ListRow>& rows, ListMode mode, int column, bool ascending);
// The category a heading row stands for: the key of the list's set of collapsed categories.
std::string categoryKey(const ListRow& heading);
// The rows the list shows: those under a heading whose category is collapsed are left out (the
// heading stays, marked not expanded); Cash and Total are always shown.
std::vector<ListRow> withoutCollapsed(std::vector<ListRow> rows, const std::set<std::string>& collapsed);

}  // namespace pv
