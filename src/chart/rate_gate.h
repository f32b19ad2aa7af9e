#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

namespace pv {

class LoaderClock;

// Spaces request starts across the loader's workers and holds them all back after the service
// asked us to slow down (HTTP 429 or 503).
class RateGate {
 public:
  static constexpr std::int64_t kSpacingMs = 250;
  static constexpr std::int64_t kFirstBackOffMs = 2000;
  static constexpr std::int64_t kLongestBackOffMs = 30000;

  explicit RateGate(LoaderClock& clock) : m_clock(clock) {}

  // Returns when a request may start (and books that start), or early once `stop` is set;
  // false then.
  bool wait(const std::atomic<bool>& stop);
  // Doubles the back-off (2, 4, 8, 16, 30, 30 s ...) and holds every start until it has passed.
  void backOff();
  // Any other reply: the next back-off starts from its shortest length again.
  void resetBackOff();

 private:
  LoaderClock& m_clock;
  std::mutex m_mutex;
  std::int64_t m_nextStart = 0;     // guarded by m_mutex; tick
  std::int64_t m_backOffEnd = 0;    // guarded by m_mutex; tick
  std::int64_t m_backOffLength = 0; // guarded by m_mutex; 0 when not backing off
};

}  // namespace pv
