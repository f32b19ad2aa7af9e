#pragma once
#include <cstdint>

namespace pv {

// The loader's view of time, so that tests can run the pacing and the back-off without waiting.
class LoaderClock {
 public:
  virtual ~LoaderClock() = default;
  virtual std::int64_t unixSeconds() = 0;
  virtual std::int64_t tickMs() = 0;  // monotonic milliseconds
  virtual void sleepMs(std::int64_t milliseconds) = 0;
};

// The system's clocks and a real sleep.
LoaderClock& systemLoaderClock();

}  // namespace pv
