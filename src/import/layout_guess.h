#pragma once
#include "import/csv_table.h"
#include "import/import_layout.h"

namespace pv {

// Sets the layout's dateOrder and decimalComma from the way the data rows write dates and
// numbers (day-first votes against month-first, decimal comma against decimal point).
void guessNumberStyle(const CsvTable& table, ImportLayout& layout);

}  // namespace pv
