#pragma once
#include "model/ui_dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace pv {

// A dispatcher for threads without an event loop (the command-line program, tests): posted
// calls wait in a queue until the owning thread runs them.
class QueuedUiDispatcher final : public UiDispatcher {
 public:
  void post(std::function<void()> work) override;
  // Runs the calls queued so far on the calling thread; returns how many ran.
  std::size_t runPending();
  // Waits until at least one call is queued or the limit passes; true when one is there.
  bool waitForPost(std::chrono::milliseconds limit);
  std::size_t queued() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<std::function<void()>> m_queue;  // guarded by m_mutex
};

}  // namespace pv
