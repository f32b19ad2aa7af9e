/*
 * Makes receiver tokens and posts deliveries that run on the UI thread only while their token
 * lives.
 */
#include "model/background_job.h"

namespace pv {

ReceiverToken makeReceiverToken() { return std::make_shared<char>(0); }

void postToReceiver(UiDispatcher& ui, ReceiverGuard receiver, std::function<void()> deliver) {
  ui.post([receiver = std::move(receiver), deliver = std::move(deliver)] {
    if (receiver.lock()) deliver();
  });
}

}  // namespace pv
