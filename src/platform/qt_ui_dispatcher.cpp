/*
 * Posts work to the guard's thread as a queued call, dropping it once the guard is destroyed.
 */
#include "platform/qt_ui_dispatcher.h"

#include <QMetaObject>

namespace pv {

void QtUiDispatcher::post(std::function<void()> work) {
  QObject* guard = m_guard.data();
  if (!guard) return;
  QMetaObject::invokeMethod(guard, std::move(work), Qt::QueuedConnection);
}

}  // namespace pv
