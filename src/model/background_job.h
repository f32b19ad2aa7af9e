#pragma once
#include "model/background_work.h"
#include "model/ui_dispatcher.h"

#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace pv {

// A receiver (a window, a dialog) owns its token; results posted to it hold only a guard and
// are dropped once the token is gone. Both checks happen on the UI thread, so a closed window
// never receives anything.
using ReceiverToken = std::shared_ptr<void>;
using ReceiverGuard = std::weak_ptr<void>;
ReceiverToken makeReceiverToken();

// Posts `deliver` through the dispatcher; on the UI thread it runs only if the receiver lives.
void postToReceiver(UiDispatcher& ui, ReceiverGuard receiver, std::function<void()> deliver);

// Runs `work()` on a detached worker counted in `background` (so the exit wait covers it) and
// hands its result to `deliver(result)` on the UI thread, unless the receiver is gone or the
// program began to shut down. The worker keeps the dispatcher and its share of `background`
// alive, so it may outlive both the exit wait and the object `background` names. `work` must
// not throw: it turns its own failures into its result. Returns false when no thread could be
// started; nothing is delivered then.
template <class Work, class Deliver>
bool runInBackground(BackgroundWork& background, std::shared_ptr<UiDispatcher> ui, ReceiverGuard receiver, Work work,
                     Deliver deliver) {
  background.begin();
  try {
    std::thread([background, ui = std::move(ui), receiver = std::move(receiver), work = std::move(work),
                 deliver = std::move(deliver)]() mutable {
      if (!background.shuttingDown()) {
        auto result = std::make_shared<decltype(work())>(work());
        if (!background.shuttingDown()) {
          postToReceiver(*ui, std::move(receiver),
                         [deliver = std::move(deliver), result]() mutable { deliver(std::move(*result)); });
        }
      }
      background.end();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    background.end();
    return false;
  }
}

}  // namespace pv
