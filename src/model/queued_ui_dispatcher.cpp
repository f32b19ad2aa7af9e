/*
 * Queues calls posted from any thread under one mutex. The owning thread sleeps in waitForPost and
 * runs each batch with runPending.
 */
#include "model/queued_ui_dispatcher.h"

namespace pv {

void QueuedUiDispatcher::post(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
  }
  m_posted.notify_all();
}

std::size_t QueuedUiDispatcher::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(m_mutex);
    // The swap empties the queue in one step, so calls posted while the batch runs wait for the
    // next runPending.
    batch.swap(m_queue);
  }
  // Calls run outside the lock: a call may post again.
  for (auto& call : batch) call();
  return batch.size();
}

bool QueuedUiDispatcher::waitForPost(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  return m_posted.wait_for(lock, limit, [this] { return !m_queue.empty(); });
}

std::size_t QueuedUiDispatcher::queued() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size();
}

}  // namespace pv
