#pragma once
#include "model/ui_dispatcher.h"

#include <QObject>
#include <QPointer>

namespace pv {

// Runs posted work on the thread of the guard object (the UI thread) as a queued call. Work
// posted after the guard is gone is dropped together with what it owns.
class QtUiDispatcher final : public UiDispatcher {
 public:
  explicit QtUiDispatcher(QObject* guard) : m_guard(guard) {}
  void post(std::function<void()> work) override;

 private:
  QPointer<QObject> m_guard;
};

}  // namespace pv
