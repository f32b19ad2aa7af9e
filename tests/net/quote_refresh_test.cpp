// The quote refresh cycle at fixed clock times: when automatic updates start, how symbols are
// cut into batches, and which results are merged or discarded.
#include <gtest/gtest.h>

#include "model/app_settings.h"
#include "model/background_work.h"
#include "model/datastore.h"
#include "model/queued_ui_dispatcher.h"
#include "net/quote_refresh.h"
#include "net/quote_update.h"

#include <date/date.h>

#include <algorithm>
#include <mutex>

namespace pv {
namespace {

using namespace std::chrono_literals;
using SysTime = std::chrono::system_clock::time_point;

// Builds a UTC time from a calendar day; the cases give New York times converted to UTC by hand.
SysTime utc(int y, unsigned m, unsigned d, int hour, int minute) {
  return date::sys_days{date::year{y} / m / d} + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

// Keeps every status text and finished outcome and counts time-outs; the tests read the running
// state from QuoteRefresh instead.
class RecordedEvents : public QuoteRefreshEvents {
 public:
  void refreshStatus(const std::string& text) override { statuses.push_back(text); }
  void refreshRunning(bool) override {}
  void refreshFinished(const QuoteRefreshOutcome& outcome) override { finished.push_back(outcome); }
  void refreshTimedOut() override { ++timeOuts; }
  std::vector<std::string> statuses;
  std::vector<QuoteRefreshOutcome> finished;
  int timeOuts = 0;
};

class QuoteRefreshCycle : public ::testing::Test {
 protected:
  QuoteRefreshCycle() {
    Node* list = store.addNode(store.watchlists(), NodeKind::watchlist, "Watch");
    for (const char* symbol : {"AAPL", "MSFT"}) list->items.push_back(WatchItem{symbol, {}, 0, 0});
  }

  // Both clocks read the fixture's fields at each call, so a test moves time by assigning
  // steadyNow or wallNow even after the refresh exists. The fetch stub runs on worker threads,
  // hence the lock around batches, and it gives every symbol a last price of 10.
  std::unique_ptr<QuoteRefresh> makeRefresh() {
    QuoteRefresh::Clocks clocks;
    clocks.steady = [this] { return steadyNow; };
    clocks.wall = [this] { return wallNow; };
    return std::make_unique<QuoteRefresh>(
        store, quotes, settings, work, ui,
        [this](QuoteFeed, const std::vector<std::string>& symbols) {
          std::lock_guard lock(fetchMutex);
          batches.push_back(symbols);
          QuoteBatch batch;
          for (const std::string& symbol : symbols) {
            Quote quote;
            quote.last = 10;
            batch.quotes.set(symbol, quote);
          }
          return batch;
        },
        events, clocks);
  }

  // Lets the workers finish and runs what they posted, as the UI thread would.
  void deliver() {
    // Waiting and running the posted work are separate steps; the time-out test stops between them
    // to leave a result queued.
    ASSERT_TRUE(work.waitUntilIdle(10s));
    ui->runPending();
  }

  DataStore store;
  QuoteTable quotes;
  AppSettings settings;
  BackgroundWork work;
  std::shared_ptr<QueuedUiDispatcher> ui = std::make_shared<QueuedUiDispatcher>();
  RecordedEvents events;
  std::mutex fetchMutex;
  std::vector<std::vector<std::string>> batches;
  std::chrono::steady_clock::time_point steadyNow{};
  SysTime wallNow = utc(2024, 6, 12, 15, 0);  // a Wednesday, 11:00 in New York
};

TEST_F(QuoteRefreshCycle, AutomaticUpdatesRunOnlyInMarketHoursEasternTime) {
  const struct {
    const char* name;
    SysTime wall;
    bool starts;
  } cases[] = {
      {"09:24 EDT, a Wednesday", utc(2024, 6, 12, 13, 24), false},
      {"09:25 EDT", utc(2024, 6, 12, 13, 25), true},
      {"16:35 EDT", utc(2024, 6, 12, 20, 35), true},
      {"16:36 EDT", utc(2024, 6, 12, 20, 36), false},
      {"Saturday noon", utc(2024, 6, 15, 16, 0), false},
      {"spring change day (a Sunday)", utc(2024, 3, 10, 15, 0), false},
      {"autumn change day (a Sunday)", utc(2024, 11, 3, 15, 0), false},
      {"09:25 on the Monday after the spring change (EDT)", utc(2024, 3, 11, 13, 25), true},
      {"09:24 on the Monday after the spring change (EDT)", utc(2024, 3, 11, 13, 24), false},
      {"09:25 on the Monday after the autumn change (EST)", utc(2024, 11, 4, 14, 25), true},
      {"08:25 EST the same morning", utc(2024, 11, 4, 13, 25), false},
  };
  // Each case builds a fresh refresh and ticks once at its wall time. running() tells whether that
  // tick started an update, and deliver drains it so nothing carries into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refresh = makeRefresh();
    wallNow = c.wall;
    refresh->tick();
    EXPECT_EQ(refresh->running(), c.starts);
    deliver();
  }
  // With marketHoursOnly off, the same Saturday that stayed idle above does start an update.
  settings.marketHoursOnly = false;
  wallNow = utc(2024, 6, 15, 16, 0);
  const auto refresh = makeRefresh();
  refresh->tick();
  EXPECT_TRUE(refresh->running()) << "any time when market hours are not asked for";
  deliver();
}

TEST_F(QuoteRefreshCycle, TheNextAutomaticUpdateWaitsForTheInterval) {
  const auto refresh = makeRefresh();
  refresh->start(true);
  deliver();
  ASSERT_EQ(events.finished.size(), 1u);
  EXPECT_TRUE(events.finished[0].manual);
  // Nothing moves the steady clock during deliver, so 4:59 after the manual update is one second
  // short of the interval, and 5:00 reaches it.
  steadyNow += 4min + 59s;
  refresh->tick();
  EXPECT_FALSE(refresh->running());
  steadyNow += 1s;
  refresh->tick();
  EXPECT_TRUE(refresh->running());
  deliver();
  ASSERT_EQ(events.finished.size(), 2u);
  EXPECT_FALSE(events.finished[1].manual);
  // Zero minutes turns automatic updates off; even an hour later, tick starts nothing.
  settings.refreshMinutes = 0;
  steadyNow += 1h;
  refresh->tick();
  EXPECT_FALSE(refresh->running()) << "0 minutes: only on request";
}

TEST_F(QuoteRefreshCycle, SymbolsGoOutInBatchesOf99WithoutIndexesAndCurrencies) {
  Node* list = store.watchlistNodes().front();
  list->items.clear();
  for (int i = 0; i < 250; ++i) list->items.push_back(WatchItem{"S" + std::to_string(1000 + i), {}, 0, 0});
  // These index and currency symbols must never be fetched; the 250 plain symbols split into
  // batches of 99, 99 and 52.
  for (const char* skipped : {"^GSPC", "EURUSD=X", "^DJI"}) list->items.push_back(WatchItem{skipped, {}, 0, 0});
  const auto refresh = makeRefresh();
  refresh->start(false);
  deliver();
  std::vector<size_t> sizes;
  for (const auto& batch : batches) {
    sizes.push_back(batch.size());
    for (const std::string& symbol : batch) EXPECT_EQ(symbol.find_first_of("^="), std::string::npos) << symbol;
  }
  // Batches run on workers in no fixed order, so the sizes are sorted before comparing.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{52, 99, 99}));
  // Only the 250 fetched symbols get quotes, and no batch counts as failed.
  EXPECT_EQ(quotes.size(), 250u);
  ASSERT_EQ(events.finished.size(), 1u);
  EXPECT_EQ(events.finished[0].failedBatches, 0);
  EXPECT_EQ(refresh->lastUpdateText(), localClockText(wallNow));
}

TEST_F(QuoteRefreshCycle, ABatchArrivingAfterTheTimeOutIsDiscarded) {
  const auto refresh = makeRefresh();
  refresh->start(false);
  // The result now waits in the UI queue until runPending.
  ASSERT_TRUE(work.waitUntilIdle(10s));  // the batch is fetched, but not yet delivered
  // 181 seconds after the start is past the time-out, so this tick ends the update and marks its
  // time as timed out.
  steadyNow += 181s;
  refresh->tick();
  EXPECT_EQ(events.timeOuts, 1);
  EXPECT_FALSE(refresh->running());
  EXPECT_EQ(refresh->lastUpdateText(), localClockText(wallNow) + " (timed out)");
  EXPECT_EQ(events.statuses.back(), " The quote update timed out");
  // Running the queued result after the time-out must change neither the table nor the finished
  // outcomes.
  ui->runPending();
  EXPECT_TRUE(quotes.empty());
  EXPECT_TRUE(events.finished.empty());
}

TEST_F(QuoteRefreshCycle, AClosedWindowReceivesNothing) {
  auto refresh = makeRefresh();
  refresh->start(false);
  // The refresh is destroyed while its batch is in flight; whatever the worker posts must then do
  // nothing.
  refresh.reset();
  deliver();
  EXPECT_TRUE(quotes.empty());
  EXPECT_TRUE(events.finished.empty());
}

// Only quotes with fromCache false set a watch item's start price and start date, and the return
// value tells whether any item changed. AAA's cached quote is ignored on both calls, and BBB has
// no quote on the first call, so that call returns false.
TEST(WatchStartPrice, OnlyAFreshQuoteSetsIt) {
  DataStore store;
  Node* list = store.addNode(store.watchlists(), NodeKind::watchlist, "Watch");
  list->items = {WatchItem{"AAA", {}, 0, 0}, WatchItem{"BBB", {}, 0, 0}};
  QuoteTable quotes;
  Quote cached;
  cached.last = 5;
  cached.fromCache = true;
  quotes.set("AAA", cached);
  EXPECT_FALSE(setWatchStartPrices(store, quotes, 20000));
  EXPECT_EQ(list->items[0].start, 0);
  Quote fresh = cached;
  fresh.fromCache = false;
  quotes.set("BBB", fresh);
  EXPECT_TRUE(setWatchStartPrices(store, quotes, 20000));
  EXPECT_EQ(list->items[0].start, 0);
  EXPECT_EQ(list->items[1].start, 5);
  EXPECT_EQ(list->items[1].startDate, 20000);
}

}  // namespace
}  // namespace pv
