#pragma once
#include "app/quote_list_cells.h"

#include <vector>

namespace pv {

// Sorts the rows by a column without tearing them apart: category sections keep their heading
// first, lots stay under their holding, Cash and Total stay last. Rows that have neither a quote
// nor a position go to the end in both directions; ties are broken by ascending symbol.
void sortRows(std::vector<ListRow>& rows, ListMode mode, int column, bool ascending);

}  // namespace pv
