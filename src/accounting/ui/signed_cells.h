#pragma once
#include <QColor>
#include <QString>

class QTreeWidgetItem;
class QWidget;

namespace pv {

// True when the widget's own palette is a dark one (the application's dark mode).
bool paletteIsDark(const QWidget* widget);

// Puts a money amount right-aligned into a cell, green above zero and red below, as the list does.
void setMoneyCell(QTreeWidgetItem* item, int column, double value, bool dark);
void setRightAligned(QTreeWidgetItem* item, int column, const QString& text);

}  // namespace pv
