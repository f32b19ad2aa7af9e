#pragma once
#include <atomic>
#include <chrono>
#include <memory>

namespace pv {

// The shutdown flag and in-flight count shared by the detached quote and lookup workers (one
// per running program).
// Workers count themselves in and out; at exit the program raises the flag and waits a
// bounded time for the count to reach zero. Copies share one flag and count: each detached
// worker holds a copy, so one that outlives that wait, and the object its program kept, still
// counts itself out in memory that lives.
class BackgroundWork {
 public:
  void begin() { m_counters->inFlight.fetch_add(1); }
  void end() { m_counters->inFlight.fetch_sub(1); }
  int inFlight() const { return m_counters->inFlight.load(); }
  bool shuttingDown() const { return m_counters->shutdown.load(); }
  void requestShutdown() { m_counters->shutdown.store(true); }
  // Polls every 20 ms; true when nothing ran any more within the limit.
  bool waitUntilIdle(std::chrono::milliseconds limit) const;

 private:
  struct Counters {
    std::atomic<bool> shutdown{false};
    std::atomic<int> inFlight{0};
  };
  std::shared_ptr<Counters> m_counters = std::make_shared<Counters>();
};

}  // namespace pv
