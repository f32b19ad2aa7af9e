// The loader against the local HTTPS server, with a clock whose sleeps only move its hands.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "chart/chart_cache.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "model/queued_ui_dispatcher.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LocalHttpsServer;
using test::RecordedRequest;
using test::ServerReply;

// The loader's threads read this clock, and sleepMs advances tick instead of waiting, so backoff
// delays cost no real time and their lengths can be read off tick.
class FakeClock final : public LoaderClock {
 public:
  std::atomic<std::int64_t> unix{1710540000};
  std::atomic<std::int64_t> tick{5000000};
  // While set, a worker that reads the time at the start of a job waits there (at most ten seconds).
  std::atomic<bool> holdWorkers{false};
  std::atomic<bool> workerHeld{false};
  // Recorded at construction so unixSeconds can tell loader workers from the test thread; only
  // workers are held.
  std::thread::id testThread = std::this_thread::get_id();

  std::int64_t unixSeconds() override {
    if (holdWorkers && std::this_thread::get_id() != testThread) {
      // Tells the test that a worker has reached the start of a job and is now held there.
      workerHeld = true;
      for (int i = 0; i < 1000 && holdWorkers; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return unix;
  }
  std::int64_t tickMs() override { return tick; }
  void sleepMs(std::int64_t milliseconds) override {
    tick += milliseconds;
    // Yields so that other threads get to run while the simulated time passes.
    std::this_thread::yield();
  }
};

// The symbol of a chart request target ("/v8/finance/chart/MSFT?...").
std::string symbolOf(const std::string& target) {
  // Assumes the target contains "/chart/"; the 7 skips past that marker.
  const size_t start = target.find("/chart/") + 7;
  return target.substr(start, target.find('?') - start);
}

std::string chartBody(const std::string& symbol) {
  // One bar at 1710000000 with close 101.25, and a longName of "Name of <symbol>" that the tests
  // read back through companyName.
  return R"({"chart":{"result":[{"meta":{"symbol":")" + symbol + R"(","longName":"Name of )" + symbol +
         R"(","regularMarketPrice":101.5},"timestamp":[1710000000],"indicators":{"quote":[{"open":[100],"close":[101.25]}]}}]}})";
}

ServerReply chartReply(const RecordedRequest& request) {
  return ServerReply(200, {"Content-Type: application/json"}, chartBody(symbolOf(request.target)));
}

// Holds the server's answer until the test lets it go (at most ten seconds).
void waitFor(const std::atomic<bool>& released) {
  for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(10ms);
}

// Stands in for a window: the token identifies it to the loader, and every ChartResult delivered
// to its listener is appended to received.
struct Window {
  ReceiverToken token = makeReceiverToken();
  std::vector<ChartResult> received;
  ChartListener listener(int message = 32769) {
    return {token, message, [this](ChartResult result) { received.push_back(std::move(result)); }};
  }
};

class ChartLoaderTest : public ::testing::Test {
 protected:
  void serve(LocalHttpsServer::Handler handler, const std::function<void(HttpClientConfig&)>& adjust = {}) {
    // The loader is destroyed first and the client second, since the loader uses the client and
    // the client is set up for the old server.
    loader.reset();
    client.reset();
    server = std::make_unique<LocalHttpsServer>(std::move(handler));
    HttpClientConfig config = test::localClientConfig(*server);
    if (adjust) adjust(config);
    client = std::make_unique<HttpClient>(std::move(config));
    // The loader writes into the test's cache folder and takes all its time from the fake clock.
    loader = std::make_unique<ChartDataLoader>(*client, ui, cache.path(), clock);
  }

  static ChartRequest request(const std::string& symbol, Window& window, int interval = 5, int range = 6) {
    ChartRequest r;
    r.symbol = symbol;
    r.interval = interval;
    r.range = range;
    r.listener = window.listener();
    return r;
  }

  // Delivers posted results until `done` holds; false after twenty seconds.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Waits up to 20 ms for a post, then runs everything queued, so results reach the listeners
      // on this thread.
      ui.waitForPost(20ms);
      ui.runPending();
    }
    return true;
  }

  bool serverSaw(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls the server's request log every 5 ms until it holds count entries; false after ten
    // seconds.
    while (server->requests().size() < count)
      if (std::chrono::steady_clock::now() > deadline) return false;
      else std::this_thread::sleep_for(5ms);
    return true;
  }

  // `providerSymbol` is the name the service answered with, which may differ from the one asked for.
  void storeSeries(const std::string& symbol, std::int64_t fetched, const std::string& providerSymbol = {}) {
    QuoteSeries s;
    s.symbol = providerSymbol.empty() ? symbol : providerSymbol;
    s.fetched = fetched;
    s.bars = {{1700000000, 1, 1, 1, 1, 1, 1}};
    // Uses interval 5 and range 6, the defaults of request(), so the loader finds this file;
    // fetched sets the file's age against the fake clock.
    WriteCacheFile(cache.path(), symbol, 5, 6, s);
  }

  FakeClock clock;
  QueuedUiDispatcher ui;
  test::TempFolder cache;
  std::unique_ptr<LocalHttpsServer> server;
  std::unique_ptr<HttpClient> client;
  std::unique_ptr<ChartDataLoader> loader;
};

// Requests queued before StartLoader merge by symbol, interval and range, so the server sees a
// single request and two different listeners share one result.
TEST_F(ChartLoaderTest, TwoWindowsAskingAtOnceShareOneDownload) {
  serve(chartReply);
  Window chart, performance;
  loader->RequestChart(request("MSFT", chart));
  ChartRequest fromPerformance = request("MSFT", performance);
  fromPerformance.listener.message = 0x8130;
  loader->RequestChart(fromPerformance);
  loader->RequestChart(request("MSFT", chart));  // the same window and message are listed once
  loader->StartLoader();
  ASSERT_TRUE(pumpUntil([&] { return !chart.received.empty() && !performance.received.empty(); }));
  // Runs anything still queued, so a late duplicate would show up in the counts below.
  ui.runPending();

  ASSERT_EQ(server->requests().size(), 1u);
  // Interval 5 goes out to the server as "1d".
  EXPECT_EQ(server->requests()[0].target.rfind("/v8/finance/chart/MSFT?interval=1d&", 0), 0u);
  ASSERT_EQ(chart.received.size(), 1u);
  const ChartResult& result = chart.received[0];
  EXPECT_TRUE(result.hasData);
  EXPECT_FALSE(result.fromCache);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.symbol, "MSFT");
  ASSERT_TRUE(result.series);
  EXPECT_EQ(result.series->source, "Yahoo Finance");
  EXPECT_EQ(result.series->bars.at(0).close, 101.25);
  // Both listeners get the same series object, not separate ones.
  EXPECT_EQ(performance.received.at(0).series, result.series);
  EXPECT_TRUE(fs::exists(cache / "MSFT_5_6.csv"));
  EXPECT_EQ(loader->companyName("MSFT"), "Name of MSFT");

  // Fresh in memory now: answered before the call returns, with no job.
  loader->RequestChart(request("MSFT", chart));
  // The answer was posted before RequestChart returned, so it is already in the queue.
  EXPECT_EQ(ui.queued(), 1u);
  ui.runPending();
  ASSERT_EQ(chart.received.size(), 2u);
  EXPECT_TRUE(chart.received[1].fromCache);
  EXPECT_EQ(server->requests().size(), 1u);
}

// With every worker held in a SLOW download, a priority request for SECOND goes ahead of FIRST
// although FIRST was queued earlier.
TEST_F(ChartLoaderTest, PriorityMovesAWaitingJobToTheFront) {
  std::atomic<int> releasedSlow{0};
  serve([&](const RecordedRequest& r) {
    const std::string symbol = symbolOf(r.target);
    if (symbol.rfind("SLOW", 0) == 0) {
      // The reply for SLOWn waits until releasedSlow reaches n, so the test frees the workers one
      // at a time.
      for (int i = 0; i < 1000 && releasedSlow < symbol.back() - '0'; ++i) std::this_thread::sleep_for(10ms);
    }
    return chartReply(r);
  });
  Window window;
  loader->StartLoader();
  for (const char* slow : {"SLOW1", "SLOW2", "SLOW3"}) loader->RequestChart(request(slow, window));
  ASSERT_TRUE(serverSaw(3));  // every worker is busy now
  loader->RequestChart(request("FIRST", window));
  loader->RequestChart(request("SECOND", window));
  ChartRequest again = request("SECOND", window);
  again.priority = true;
  loader->RequestChart(again);
  releasedSlow = 1;  // one worker comes free
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() >= 3; }));
  releasedSlow = 3;
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() >= 5; }));
  const auto requests = server->requests();
  ASSERT_EQ(requests.size(), 5u);
  // The fourth and fifth requests the server received show the order in which the queue was
  // served.
  EXPECT_EQ(symbolOf(requests[3].target), "SECOND");
  EXPECT_EQ(symbolOf(requests[4].target), "FIRST");
}

TEST_F(ChartLoaderTest, AMemorySeriesIsServedForItsIntervalsLifetimeThenDownloadedAgain) {
  serve(chartReply);
  Window window;
  loader->StartLoader();
  loader->RequestChart(request("IBM", window, 0, 1));
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 1; }));

  // Interval 0 with range 1; ten seconds later the series is still fresh.
  clock.unix += 10;  // one minute bars live 30 seconds
  loader->RequestChart(request("IBM", window, 0, 1));
  EXPECT_EQ(ui.runPending(), 1u);
  EXPECT_TRUE(window.received.back().fromCache);
  // Gives a worker time to start any download, to show that none starts.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(server->requests().size(), 1u);

  // Forty seconds in all: the memory series is now stale.
  clock.unix += 30;
  loader->RequestChart(request("IBM", window, 0, 1));
  EXPECT_EQ(ui.runPending(), 1u);  // the old series at once ...
  EXPECT_TRUE(window.received.back().fromCache);
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 4; }));  // ... then the new one
  EXPECT_FALSE(window.received.back().fromCache);
  // The new series is stamped with the clock's current time.
  EXPECT_EQ(window.received.back().series->fetched, clock.unix.load());
  EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(ChartLoaderTest, AFreshCacheFileAnswersWithoutADownload) {
  serve(chartReply);
  // Both files are 60 seconds old; WRONG1's holds the provider symbol OTHER, which still matches
  // because files are keyed by the requested symbol.
  storeSeries("AAPL", clock.unix - 60);
  storeSeries("WRONG1", clock.unix - 60, "OTHER");
  loader->StartLoader();
  for (const char* symbol : {"AAPL", "WRONG1"}) {
    SCOPED_TRACE(symbol);
    Window window;
    loader->RequestChart(request(symbol, window));
    ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 1; }));
    EXPECT_TRUE(window.received[0].fromCache);
    EXPECT_FALSE(window.received[0].failed);
  }
  EXPECT_TRUE(server->requests().empty());
}

// A forced priority refresh that arrives while a worker is answering from a fresh cache file is
// not merged into that job: the cache answer comes first and a download follows.
TEST_F(ChartLoaderTest, ARefreshDuringAFreshCacheAnswerDownloadsRightAfterIt) {
  serve(chartReply);
  storeSeries("AAPL", clock.unix - 60);
  Window window;
  clock.holdWorkers = true;
  loader->RequestChart(request("AAPL", window));
  loader->StartLoader();
  // Waits until a worker is blocked in unixSeconds, inside the cache job.
  for (int i = 0; i < 1000 && !clock.workerHeld; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(clock.workerHeld);
  ChartRequest refresh = request("AAPL", window);
  refresh.priority = refresh.force = true;
  loader->RequestChart(refresh);
  clock.holdWorkers = false;
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 2; }));
  EXPECT_TRUE(window.received[0].fromCache);
  EXPECT_FALSE(window.received[1].fromCache);
  EXPECT_EQ(window.received[1].series->bars.at(0).close, 101.25);
  EXPECT_EQ(server->requests().size(), 1u);
}

// Both hosts answer 429. The gaps between the four attempts, read from the fake tick, are at least
// 2, 4 and 8 seconds, so the second host's Retry-After of 1 does not shorten them; the attempts
// are split two per host. The 100000-second-old cache entry is then delivered with failed set and
// the rate-limit text.
TEST_F(ChartLoaderTest, RateLimitingBacksOffTwoFourAndEightSecondsAcrossBothHosts) {
  std::mutex mutex;
  std::vector<std::int64_t> ticks;
  const auto limited = [&](std::vector<std::string> headers) {
    return [&, headers](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      ticks.push_back(clock.tickMs());
      return ServerReply(429, headers, "Too Many Requests");
    };
  };
  LocalHttpsServer second(limited({"Retry-After: 1"}));
  // Points the loader's second chart host at the second local server.
  serve(limited({}), [&](HttpClientConfig& config) { config.hosts.chartHost2 = second.authority(); });
  storeSeries("RATE", clock.unix - 100000);
  Window window;
  loader->RequestChart(request("RATE", window));
  loader->StartLoader();
  ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 1; }));

  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_GE(ticks[1] - ticks[0], 2000);
  EXPECT_GE(ticks[2] - ticks[1], 4000);
  EXPECT_GE(ticks[3] - ticks[2], 8000);
  EXPECT_EQ(server->requests().size(), 2u);
  EXPECT_EQ(second.requests().size(), 2u);
  const ChartResult& result = window.received[0];
  EXPECT_EQ(result.error, "Data provider is rate limiting (HTTP 429)");
  EXPECT_TRUE(result.hasData);
  EXPECT_TRUE(result.failed);
  EXPECT_TRUE(result.fromCache);
  EXPECT_EQ(result.series->bars.size(), 1u);
}

TEST_F(ChartLoaderTest, FailedDownloadsCarryTheirTextAndWriteNothing) {
  const struct {
    const char* name;
    ServerReply reply;
    std::string error;
    // How many requests the loader makes: only the body cut short is retried, four attempts in
    // all, while the HTTP and content errors are tried once.
    size_t attempts;
  } cases[] = {
      {"error page", ServerReply(404, {"Content-Type: text/html"}, "<html><body>Not here</body></html>"), "HTTP 404",
       1},
      {"service error", ServerReply(404, {}, R"({"chart":{"result":null,"error":{"code":"Not Found","description":"No data found, symbol may be delisted"}}})"),
       "No data found, symbol may be delisted", 1},
      {"not JSON", ServerReply(200, {}, "Service Unavailable"), "Invalid response (bad number at offset 0)", 1},
      {"no bars", ServerReply(200, {}, R"({"chart":{"result":[{"meta":{"symbol":"X"}}]}})"),
       "No price data for this period", 1},
      {"cut short", ServerReply(200, {"Content-Length: 5000"}, R"({"chart":)"), "Network error 18", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // serve rebuilds server, client and loader for each case, so request counts and loader state
    // start afresh.
    serve([&](const RecordedRequest&) { return c.reply; });
    Window window;
    loader->StartLoader();
    loader->RequestChart(request("GONE", window));
    ASSERT_TRUE(pumpUntil([&] { return window.received.size() == 1; }));
    const ChartResult& result = window.received[0];
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(result.hasData);
    EXPECT_FALSE(result.series);
    EXPECT_EQ(server->requests().size(), c.attempts);
    // A failed download writes no cache file.
    EXPECT_FALSE(fs::exists(cache / "GONE_5_6.csv"));
  }
}

// A listener removed through RemoveListener and one whose token was only reset both receive
// nothing, yet the download still finishes and is cached, so a later request is answered without a
// second server request.
TEST_F(ChartLoaderTest, AWindowClosedDuringItsDownloadReceivesNothingWhileTheCachesFill) {
  std::atomic<bool> released{false};
  serve([&](const RecordedRequest& r) {
    waitFor(released);
    return chartReply(r);
  });
  Window closing, dropped;
  loader->RequestChart(request("NVDA", closing));
  loader->RequestChart(request("NVDA", dropped));
  loader->StartLoader();
  ASSERT_TRUE(serverSaw(1));
  loader->RemoveListener(closing.token);
  dropped.token.reset();  // gone without a word to the loader
  released = true;

  Window later;
  ASSERT_TRUE(pumpUntil([&] {
    if (!fs::exists(cache / "NVDA_5_6.csv")) return false;
    // The new window asks only once the file exists, and gets the stored series with no further
    // request to the server.
    if (later.received.empty()) loader->RequestChart(request("NVDA", later));
    return !later.received.empty();
  }));
  ui.runPending();
  EXPECT_TRUE(later.received[0].hasData);
  EXPECT_EQ(server->requests().size(), 1u);
  EXPECT_TRUE(closing.received.empty());
  EXPECT_TRUE(dropped.received.empty());
}

// CancelPending drops a's waiting jobs and RemoveListener drops c's; SHARED survives because b
// still waits for it, so only one request reaches the server.
TEST_F(ChartLoaderTest, CancelledAndClosedWindowsDropTheirWaitingJobs) {
  serve(chartReply);
  Window a, b, c;
  loader->RequestChart(request("ONLYA", a));
  loader->RequestChart(request("SHARED", a));
  loader->RequestChart(request("SHARED", b));
  loader->RequestChart(request("ONLYC", c));
  loader->CancelPending(a.token);
  loader->RemoveListener(c.token);
  loader->StartLoader();
  ASSERT_TRUE(pumpUntil([&] { return !b.received.empty(); }));
  // Leaves time for any wrongly kept job to reach the server before the counts are checked.
  std::this_thread::sleep_for(300ms);
  ui.runPending();
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(symbolOf(server->requests()[0].target), "SHARED");
  EXPECT_TRUE(a.received.empty());
  EXPECT_TRUE(c.received.empty());
}

// The server stalls 20 seconds before sending its headers; StopLoader must end the transfer rather
// than wait it out, post no result and leave no cache file.
TEST_F(ChartLoaderTest, StoppingDuringATransferEndsItAndPostsNothing) {
  serve([](const RecordedRequest& r) {
    ServerReply reply = chartReply(r);
    reply.stallBeforeHeadMs = 20000;
    return reply;
  });
  Window window;
  loader->StartLoader();
  loader->RequestChart(request("SLOW", window));
  ASSERT_TRUE(serverSaw(1));
  const auto before = std::chrono::steady_clock::now();
  loader->StopLoader();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  EXPECT_EQ(ui.runPending(), 0u);
  EXPECT_TRUE(window.received.empty());
  EXPECT_FALSE(fs::exists(cache / "SLOW_5_6.csv"));
  // A stopped loader takes no new work.
  loader->RequestChart(request("SLOW", window));
  // Nothing is posted for the refused request.
  EXPECT_EQ(ui.runPending(), 0u);
}

}  // namespace
}  // namespace pv
