/*
 * Runs submitted saves one at a time on one worker thread. At most one save waits, and newer
 * submissions replace it.
 */
#include "model/background_save.h"

namespace pv {

BackgroundSaver::BackgroundSaver() : m_thread([this] { run(); }) {}

BackgroundSaver::~BackgroundSaver() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  // run empties m_waiting before it returns, so the join also waits for a save still queued.
  m_thread.join();
}

void BackgroundSaver::submit(Save save) {
  {
    std::lock_guard lock(m_mutex);
    m_waiting = std::move(save);
  }
  m_changed.notify_all();
}

void BackgroundSaver::finish() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_waiting && !m_writing; });
}

void BackgroundSaver::run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_waiting || m_stopping; });
    if (!m_waiting) return;  // stopping with nothing left to write
    Save save = std::move(*m_waiting);
    m_waiting.reset();
    m_writing = true;
    // Unlocked during the write, so submit and finish don't wait on the disk.
    lock.unlock();
    save();
    lock.lock();
    m_writing = false;
    m_changed.notify_all();
  }
}

}  // namespace pv
