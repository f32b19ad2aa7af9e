#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace pv {

// Writes the data file on a thread of its own, so that an edit never waits for the disk.
// Saves run in the order given; one still waiting when a newer one comes is dropped, as the
// newer holds every change the older had. Each save is a whole, self-contained write.
class BackgroundSaver {
 public:
  using Save = std::function<void()>;

  BackgroundSaver();
  // Waits for the last save given.
  ~BackgroundSaver();
  BackgroundSaver(const BackgroundSaver&) = delete;
  BackgroundSaver& operator=(const BackgroundSaver&) = delete;

  void submit(Save save);
  // Returns once every save given so far has run (at exit, before the session ends).
  void finish();

 private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::optional<Save> m_waiting;  // guarded by m_mutex
  bool m_writing = false;         // guarded by m_mutex
  bool m_stopping = false;        // guarded by m_mutex
  std::thread m_thread;
};

}  // namespace pv
