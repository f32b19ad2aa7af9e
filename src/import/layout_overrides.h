#pragma once
#include "import/csv_table.h"
#include "import/import_layout.h"

#include <string>
#include <string_view>

namespace pv {

// The user's corrections of a detected layout. Each is followed by a new conversion.

// Detects the named layout, keeping the current date order, decimal comma and money-market
// choice. When the file lacks that layout's columns, notice tells which one is used instead.
ImportLayout chooseLayout(const CsvTable& table, const ImportLayout& current, std::string_view name,
                          std::string& notice);
// Line is 1-based; 0 means the file has no header. The layout becomes "Generic".
void setHeaderLine(const CsvTable& table, ImportLayout& layout, int line);
// Gives the column the role (taking it from any other column) and makes the layout "Generic".
void setColumnRole(ImportLayout& layout, size_t column, ColumnRole role);

}  // namespace pv
