#include "app/app_icon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library, whose initialiser the linker would otherwise drop.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace pv {
namespace {

QString markSource() {
  static const bool initialised = (initResources(), true);
  (void)initialised;
  return QStringLiteral(":/pennyvale.svg");
}

}  // namespace

QIcon appIcon() { return QIcon(markSource()); }

QPixmap appMark(int logicalSize, qreal devicePixelRatio) {
  const int pixels = qRound(logicalSize * devicePixelRatio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(markSource());
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace pv
