#pragma once
#include <atomic>
#include <chrono>

namespace pv {

// The shutdown flag and in-flight count shared by the detached quote and lookup workers (one
// per running program).
// Workers count themselves in and out; at exit the program raises the flag and waits a
// bounded time for the count to reach zero.
class BackgroundWork {
 public:
  void begin() { m_inFlight.fetch_add(1); }
  void end() { m_inFlight.fetch_sub(1); }
  int inFlight() const { return m_inFlight.load(); }
  bool shuttingDown() const { return m_shutdown.load(); }
  void requestShutdown() { m_shutdown.store(true); }
  // Polls every 20 ms; true when nothing ran any more within the limit.
  bool waitUntilIdle(std::chrono::milliseconds limit) const;

 private:
  std::atomic<bool> m_shutdown{false};
  std::atomic<int> m_inFlight{0};
};

}  // namespace pv
