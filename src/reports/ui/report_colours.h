#pragma once
#include "reports/report_row_look.h"

#include <QColor>

namespace pv {

// The colour of a fill or ink role; an invalid colour for the window's own background.
QColor reportFillColour(ReportFill fill, bool dark);
QColor reportInkColour(ReportInk ink, bool dark);

}  // namespace pv
