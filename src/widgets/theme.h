#pragma once
#include <QColor>

namespace pv {

// The frame's colours (toolbar, status bar, splitter, menu bar).
struct FramePalette {
  QColor background, line, text, disabledText, hot;
};
FramePalette framePalette(bool dark);

// The palette shared by the tree and the list, by entry number.
enum ListColor {
  kListRowBackground = 0, kListText = 1, kListNeutral = 2, kTreeBackground = 3, kListPositive = 4,
  kListNegative = 5, kListSelectedBackground = 6, kListSelectedText = 7, kListInactiveSelectedBackground = 8,
  kListInactiveSelectedText = 9, kListHeadingBackground = 10, kListTotalBackground = 11, kListTotalText = 12,
  kListLotBackground = 13, kListFiredAlertBackground = 14, kTreeDropTargetBackground = 15, kListClosedText = 16,
  kListShortBackground = 17, kListStaleText = 18
};
QColor listColor(ListColor entry, bool dark);

// Dark when the colour mode says Dark, or follows the system (0) and the system is dark.
bool darkModeFor(int colorMode);
bool systemPrefersDark();
// Gives the whole application the light or dark look.
void applyApplicationTheme(bool dark);

}  // namespace pv
