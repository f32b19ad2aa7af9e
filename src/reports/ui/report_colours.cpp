/*
 * Maps the report's fill and ink roles to colours for the light or dark theme, mostly from the
 * theme's list colours. The window fill gives an invalid colour, which means no fill of its own.
 * Normal ink falls through to the list's text colour.
 */
#include "reports/ui/report_colours.h"

#include "widgets/theme.h"

namespace pv {

QColor reportFillColour(ReportFill fill, bool dark) {
  switch (fill) {
    case ReportFill::heading: return listColor(kListHeadingBackground, dark);
    // The total fill is a fixed pair of colours rather than a theme entry.
    case ReportFill::total: return dark ? QColor(30, 52, 78) : QColor(228, 239, 250);
    case ReportFill::firedAlert: return listColor(kListFiredAlertBackground, dark);
    case ReportFill::shortPosition: return listColor(kListShortBackground, dark);
    case ReportFill::window: break;
  }
  return {};
}

QColor reportInkColour(ReportInk ink, bool dark) {
  switch (ink) {
    case ReportInk::inactive: return listColor(kListClosedText, dark);
    case ReportInk::positive: return listColor(kListPositive, dark);
    case ReportInk::negative: return listColor(kListNegative, dark);
    case ReportInk::normal: break;
  }
  return listColor(kListText, dark);
}

}  // namespace pv
