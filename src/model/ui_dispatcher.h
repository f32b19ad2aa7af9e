#pragma once
#include <functional>

namespace pv {

// Carries work results from worker threads to the user-interface thread. The posted function
// owns whatever it captures, so ownership of a job passes with it.
class UiDispatcher {
 public:
  virtual ~UiDispatcher() = default;
  virtual void post(std::function<void()> work) = 0;
};

}  // namespace pv
