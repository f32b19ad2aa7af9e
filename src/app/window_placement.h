#pragma once
#include <QByteArray>

namespace pv {

// Whether a placement saved by QWidget::saveGeometry() would put the window's normal rectangle
// on a connected screen. Restoring one that would not (its monitor was unplugged) lets the
// toolkit pull it onto some screen at its old size; the program centres the window instead.
bool placementOnScreen(const QByteArray& geometry);

}  // namespace pv
