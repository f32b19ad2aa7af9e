#pragma once
#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace pv {

// A small picture of a drawing tool, for the drawing row and its group menus.
void paintToolIcon(QPainter& painter, const QRectF& box, int tool, const QColor& ink);
QIcon toolIcon(int tool, const QColor& ink);

}  // namespace pv
