#include "model/background_job.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "model/queued_ui_dispatcher.h"

namespace pv {
namespace {

// The program waits a bounded time for its workers at exit and then frees the object that
// counts them; a worker still running must end without touching it (ThreadSanitizer and
// AddressSanitizer builds see the freed memory otherwise).
TEST(BackgroundJob, AWorkerOutlivingTheExitWaitTouchesNothingFreed) {
  auto ui = std::make_shared<QueuedUiDispatcher>();
  const ReceiverToken receiver = makeReceiverToken();
  auto work = std::make_unique<BackgroundWork>();
  std::promise<void> release;
  std::promise<void> ended;
  {
    // Dies with the worker's last hold on its job, after the worker counted itself out.
    std::shared_ptr<void> endSignal(nullptr, [&ended](void*) { ended.set_value(); });
    ASSERT_TRUE(runInBackground(
        *work, ui, receiver,
        [released = release.get_future().share(), endSignal] {
          released.wait();
          return 1;
        },
        [](int) { ADD_FAILURE() << "a result arrived after the shutdown began"; }));
  }
  work->requestShutdown();
  EXPECT_FALSE(work->waitUntilIdle(std::chrono::milliseconds(0)));
  work.reset();

  release.set_value();
  ended.get_future().wait();
  EXPECT_EQ(ui->runPending(), 0u);
}

}  // namespace
}  // namespace pv
