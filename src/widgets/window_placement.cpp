/*
 * Stores a window's geometry as bytes in the settings store and restores it only when the bytes
 * parse and the window's normal rectangle still overlaps a connected screen. The bytes are exactly
 * what QWidget::saveGeometry produced; restoring reads their header back with QDataStream before
 * passing them to restoreGeometry.
 */
#include "widgets/window_placement.h"

#include "model/settings_store.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace pv {
namespace {

bool placementOnScreen(const QByteArray& geometry) {
  // The record starts with a magic number and a version, then the frame and the normal rectangle.
  QDataStream in(geometry);
  in.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0, minor = 0;
  QRect frame, normal;
  in >> magic >> major >> minor >> frame >> normal;
  // A short, corrupted or foreign record fails here, through a stream error, another magic number
  // or an invalid rectangle, and is treated like nothing stored.
  if (in.status() != QDataStream::Ok || magic != 0x1D9D0CB || !normal.isValid()) return false;
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(normal)) return true;
  return false;
}

}  // namespace

bool restorePlacement(QWidget& window, const SettingsStore& settings, const std::string& section,
                      const std::string& name) {
  const auto stored = settings.readBytes(section, name);
  if (!stored) return false;
  const QByteArray geometry(reinterpret_cast<const char*>(stored->data()), static_cast<qsizetype>(stored->size()));
  return placementOnScreen(geometry) && window.restoreGeometry(geometry);
}

void savePlacement(const QWidget& window, SettingsStore& settings, const std::string& section,
                   const std::string& name) {
  const QByteArray geometry = window.saveGeometry();
  settings.writeBytes(section, name, std::vector<std::uint8_t>(geometry.begin(), geometry.end()));
}

}  // namespace pv
