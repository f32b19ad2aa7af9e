#pragma once
// How a report row is painted, on screen and on paper: its background, its text colour and the
// colour of each sign column's cells, in roles the window maps to its light or dark colours; and
// on screen, which cells of a heading or total run on over their empty neighbours.
#include "reports/report.h"

#include <cstddef>

namespace pv {

enum class ReportFill { window, heading, total, firedAlert, shortPosition };
enum class ReportInk { normal, inactive, positive, negative };

struct ReportRowLook {
  ReportFill fill = ReportFill::window;
  ReportInk ink = ReportInk::normal;
  bool bold = false;    // headings and totals
  bool italic = false;  // a quote from the cache
};

ReportRowLook reportRowLook(const Report& report, std::size_t row);
// A sign column's cell takes the row's sign colour unless the row is inactive (a closed lot).
ReportInk reportCellInk(const Report& report, std::size_t row, std::size_t column);

// How many columns a cell covers on screen. In a heading or total row the text of a left-aligned
// column runs on over the empty cells after it (the income line, the realized terms), where it
// would otherwise widen its own column for every row; every other cell covers its own column.
std::size_t reportCellSpan(const Report& report, std::size_t row, std::size_t column);

}  // namespace pv
