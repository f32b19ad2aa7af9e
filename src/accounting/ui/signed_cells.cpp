/*
 * Small helpers that fill tree-widget cells: right-aligned text, and money colored by its sign for
 * a light or dark palette.
 */
#include "accounting/ui/signed_cells.h"

#include "model/number_format.h"
#include "platform/qt_text.h"
#include "widgets/theme.h"

#include <QTreeWidget>

#include <cmath>

namespace pv {

bool paletteIsDark(const QWidget* widget) { return widget->palette().color(QPalette::Base).lightness() < 128; }

void setRightAligned(QTreeWidgetItem* item, int column, const QString& text) {
  item->setText(column, text);
  item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void setMoneyCell(QTreeWidgetItem* item, int column, double value, bool dark) {
  setRightAligned(item, column, toQt(formatMoney(value)));
  // The sign is judged on the rounded cent, so 0.004 stays uncolored, while -0.006 (-0.6 cents,
  // rounding to -1) is colored negative.
  const double cents = std::round(value * 100);
  if (cents != 0) item->setForeground(column, listColor(cents > 0 ? kListPositive : kListNegative, dark));
}

}  // namespace pv
