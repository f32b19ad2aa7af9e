/*
 * Tests BackgroundSaver on its own and as DataStore's writer. A Gate holds the saver thread inside
 * a job so that the test can queue more saves or change the store mid-write, and finish() is
 * called before any result is read. The tests check the order in which jobs run and that a waiting
 * job is replaced by a newer one. They check that the file gets the JSON the store had when save
 * was called, and that a failed write reaches the store only through the UI dispatcher. On POSIX
 * they also check that killing the process mid-save leaves a file that loads.
 */
#include "model/background_save.h"
#include "model/datastore.h"
#include "model/queued_ui_dispatcher.h"
#include "support/recording_notifier.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace pv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingNotifier;
using test::TempFolder;

// Holds the writer inside a save until released, so that more saves can queue behind it.
class Gate {
 public:
  // Sets m_entered and wakes the waiters before blocking, so waitUntilEntered returns while this
  // thread is still held. m_open is tested under the mutex, so an open() that came first lets it
  // pass straight through.
  void enterAndWait() {
    std::unique_lock lock(m_mutex);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_open; });
  }
  // The test thread calls this to be sure the saver is inside its job before it queues more saves
  // or edits the store.
  void waitUntilEntered() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_entered; });
  }
  void open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_open = false;
};

TEST(BackgroundSave, RunsInOrderAndANewerSaveReplacesOneStillWaiting) {
  std::vector<int> ran;  // written by the saver thread only, read after finish()
  Gate gate;
  BackgroundSaver saver;
  saver.submit([&] {
    gate.enterAndWait();
    ran.push_back(1);
  });
  gate.waitUntilEntered();
  // Saves 2, 3 and 4 are queued while save 1 is held, and each newer one replaces the one still
  // waiting. So only 4 runs after 1, which gives {1, 4}.
  for (int i = 2; i <= 4; ++i) saver.submit([&ran, i] { ran.push_back(i); });
  gate.open();
  saver.finish();
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

TEST(BackgroundSave, TheStoreWritesASnapshotTakenAtTheSave) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  auto ui = std::make_shared<QueuedUiDispatcher>();
  BackgroundSaver saver;
  Gate gate;
  DataStore store;
  store.setFilePath(file);
  store.setFileWriter([&gate](const fs::path& path, std::string_view text) {
    gate.enterAndWait();
    return writeFileAtomic(path, text);
  });
  store.setBackgroundSaver(&saver, ui);
  store.addDefaults();
  // Every field a node can hold, so that a snapshot that missed one shows.
  Node& p = *store.addNode(store.portfolios(), NodeKind::portfolio, "Every field");
  p.expanded = false;
  p.currency = "EUR";
  p.costMethod = CostMethod::average;
  p.lotMethod = LotMethod::hifo;
  p.trackCash = true;
  p.categories["AAPL"] = "Tech";
  p.items.push_back(WatchItem{"MSFT", "note", 12.5, 40000});
  Transaction t;
  t.date = 40000;
  t.type = TransactionType::sell;
  t.symbol = "AAPL";
  t.lots = {LotPick{7, 2}};
  t.note = "a note";
  t.source = "import";
  store.addTransaction(p, t);
  store.setName("AAPL", "Apple Inc.");
  store.alerts().push_back(Alert{});
  // The expected text is taken before save. The node added at 292, while the writer is held at the
  // gate, must not reach the file.
  const std::string saved = store.toJson();
  ASSERT_TRUE(store.save(SaveNotice::tellUser).ok());
  // The store counts as clean as soon as save returns, before the held writer has written
  // anything.
  EXPECT_FALSE(store.dirty());
  gate.waitUntilEntered();
  store.addNode(store.portfolios(), NodeKind::portfolio, "Added after the save");  // while it writes
  gate.open();
  saver.finish();
  EXPECT_EQ(readFile(file), saved);
}

TEST(BackgroundSave, AFailureComesBackMarksDirtyAndIsToldOnce) {
  TempFolder dir;
  auto ui = std::make_shared<QueuedUiDispatcher>();
  RecordingNotifier notifier;
  BackgroundSaver saver;
  DataStore store;
  store.setFilePath(dir / "portfolios.json");
  store.setNotifier(&notifier);
  store.setFileWriter([](const fs::path&, std::string_view) {
    return Status::failure(StatusKind::ioError, "Could not write the file (disk full?)");
  });
  store.setBackgroundSaver(&saver, ui);
  store.addDefaults();
  EXPECT_TRUE(store.save(SaveNotice::tellUser).ok());
  saver.finish();
  // The failure travels back through the UI dispatcher. Until runPending runs its one queued call,
  // the store still looks clean and the user has been told nothing.
  EXPECT_FALSE(store.dirty());  // not yet told
  EXPECT_EQ(ui->runPending(), 1u);
  EXPECT_TRUE(store.dirty());
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].text, "Your changes could not be saved:\nCould not write the file (disk full?)");

  // A failed quiet save still queues one call that marks the store dirty, but the notifier gets no
  // second message.
  store.save(SaveNotice::quiet);
  saver.finish();
  EXPECT_EQ(ui->runPending(), 1u);
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(notifier.messages.size(), 1u);  // quiet saves stay quiet
}

#ifndef _WIN32
// A process killed at any moment of a background save leaves a file that loads, old or new.
TEST(BackgroundSave, KillingTheProgramMidSaveNeverTearsTheFile) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  DataStore store;
  store.setFilePath(file);
  Node* p = store.addNode(store.portfolios(), NodeKind::portfolio, "Big");
  for (int i = 0; i < 20000; ++i) {
    Transaction t;
    t.date = makeDate(2000 + i % 20, 1 + i % 12, 1 + i % 28);
    t.symbol = std::string("S").append(std::to_string(i % 500));
    t.shares = 1 + i % 7;
    t.price = 10.25 + i;
    store.addTransaction(*p, t);
  }
  ASSERT_TRUE(store.save(SaveNotice::quiet).ok());
  // The fixed seed makes the kill moments, 2 to 32 ms after each fork, repeat from run to run.
  std::mt19937 random(54321);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child edits and saves in an endless loop. It only stops when it is killed, so it never
    // returns into the test framework.
    if (child == 0) {
      // Threads do not survive a fork: the child makes its own writer.
      BackgroundSaver saver;
      store.setBackgroundSaver(&saver, std::make_shared<QueuedUiDispatcher>());
      for (int edit = 0;; ++edit) {
        p->transactions[static_cast<size_t>(edit) % p->transactions.size()].shares += 1;
        store.markDirty();
        store.save(SaveNotice::quiet);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    // After each kill the file must load and still hold all 20000 transactions, whichever save
    // finished last.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    DataStore reread;
    const Status result = reread.load(file);
    ASSERT_TRUE(result.ok()) << "round " << round << ": " << result.text;
    ASSERT_EQ(reread.portfolios().children.at(0)->transactions.size(), 20000u);
  }
}
#endif

}  // namespace
}  // namespace pv
