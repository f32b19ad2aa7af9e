#pragma once
#include <QIcon>
#include <QPixmap>

namespace pv {

// The program's mark, drawn from its vector source so it stays crisp at any scale.
QIcon appIcon();
QPixmap appMark(int logicalSize, qreal devicePixelRatio);

}  // namespace pv
