#pragma once
#include "import/csv_table.h"
#include "import/import_layout.h"
#include "import/import_result.h"

namespace pv {

// Turns the data rows of a CSV file into proposed transactions under the layout. Never
// changes a portfolio; problems of a row become its note, problems of the file messages.
ImportResult convertCsv(const CsvTable& table, const ImportLayout& layout);

}  // namespace pv
