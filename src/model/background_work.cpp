/*
 * Waits for the shared in-flight count to reach zero, checking the deadline before each 20 ms
 * sleep.
 */
#include "model/background_work.h"

#include <thread>

namespace pv {

bool BackgroundWork::waitUntilIdle(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (inFlight() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace pv
