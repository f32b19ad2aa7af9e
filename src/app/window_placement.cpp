#include "app/window_placement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace pv {

bool placementOnScreen(const QByteArray& geometry) {
  // The record starts with a magic number and a version, then the frame and the normal rectangle.
  QDataStream in(geometry);
  in.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0, minor = 0;
  QRect frame, normal;
  in >> magic >> major >> minor >> frame >> normal;
  if (in.status() != QDataStream::Ok || magic != 0x1D9D0CB || !normal.isValid()) return false;
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(normal)) return true;
  return false;
}

}  // namespace pv
