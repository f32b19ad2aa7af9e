#pragma once
// The two print routines of tables and pictures. Both ask for a printer first (the system's print
// dialog, or a PDF file when no printer is installed), then lay out a title block and a footer
// with "Page n of m", and say in a message box when printing fails.
#include "reports/ui/printable_table.h"

#include <QString>

#include <functional>

class QPainter;
class QRect;
class QWidget;

namespace pv {

// Prints the table on as many pages as it needs, squeezed to the paper width when wider, each
// column first widened where its longest text would not fit on paper. True when the document
// was printed to the end.
bool printTable(QWidget* parent, const PrintableTable& table);

// Draws a picture into `area` (starting at 0, 0) at `dpi`, scaling its fonts and lines by dpi / 96.
using PictureDrawer = std::function<void(QPainter& painter, const QRect& area, double dpi)>;
// Prints one picture of the aspect (height / width) on a landscape page, with a word-wrapped
// note under it. The drawer paints straight onto the printer, so lines and text stay vectors.
bool printPicture(QWidget* parent, const QString& title, const QString& subtitle, const QString& note, double aspect,
                  const PictureDrawer& draw);

}  // namespace pv
