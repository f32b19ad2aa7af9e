/*
 * One mutex guards all booking: wait grants a start only once the tick has reached both the next
 * spaced slot and any back-off end, and each grant pushes the next slot 250 ms on.
 */
#include "chart/rate_gate.h"

#include <algorithm>

#include "chart/loader_clock.h"

namespace pv {

bool RateGate::wait(const std::atomic<bool>& stop) {
  constexpr std::int64_t kLongestSleepMs = 200;
  for (;;) {
    std::int64_t remaining = 0;
    {
      std::lock_guard lock(m_mutex);
      const std::int64_t tick = m_clock.tickMs();
      const std::int64_t permitted = std::max(m_nextStart, m_backOffEnd);
      if (tick >= permitted) {
        m_nextStart = tick + kSpacingMs;
        return true;
      }
      remaining = permitted - tick;
    }
    if (stop.load()) return false;
    // Sleeps without the lock, in steps of at most 200 ms, so a stop is seen soon; 1500 ms
    // remaining takes eight sleeps.
    m_clock.sleepMs(std::min(remaining, kLongestSleepMs));
  }
}

void RateGate::backOff() {
  std::lock_guard lock(m_mutex);
  m_backOffLength = m_backOffLength == 0 ? kFirstBackOffMs : std::min(2 * m_backOffLength, kLongestBackOffMs);
  m_backOffEnd = m_clock.tickMs() + m_backOffLength;
}

void RateGate::resetBackOff() {
  std::lock_guard lock(m_mutex);
  m_backOffLength = 0;
}

}  // namespace pv
