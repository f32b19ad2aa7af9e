/*
 * Supplies the production clock as one process-wide instance: wall seconds from unixNow, monotonic
 * milliseconds from steady_clock, and a sleep that blocks the calling thread.
 */
#include "chart/loader_clock.h"

#include "model/day_number.h"

#include <chrono>
#include <thread>

namespace pv {
namespace {

class SystemLoaderClock final : public LoaderClock {
 public:
  std::int64_t unixSeconds() override { return unixNow(); }
  std::int64_t tickMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void sleepMs(std::int64_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

LoaderClock& systemLoaderClock() {
  // Built on the first call and kept until the program ends.
  static SystemLoaderClock clock;
  return clock;
}

}  // namespace pv
