#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/quote_series.h"
#include "chart/rate_gate.h"
#include "model/background_job.h"

namespace pv {

class HttpClient;
class HttpSession;
class LoaderClock;
class UiDispatcher;

// What one delivery to a window carries; the window owns it.
struct ChartResult {
  std::string symbol;
  int interval = 0;
  int range = 0;
  bool hasData = false;    // a series is attached
  bool failed = false;     // the download failed; the series is an older copy
  bool fromCache = false;  // the series was not downloaded by this request
  std::string error;       // empty on success
  SharedQuoteSeries series;
};

// A window that receives results: its guard (from the token the window owns), a message number
// telling the window's purposes apart, and what the window does with a result on the UI thread.
// A window and message number are listed once per job.
struct ChartListener {
  ReceiverGuard window;
  int message = 0;
  std::function<void(ChartResult)> receive;
};

struct ChartRequest {
  std::string symbol;
  int interval = 5;
  int range = 6;
  ChartListener listener;
  bool priority = false;  // queue at the front
  bool force = false;     // download even when the stored series is fresh
};

// Supplies price history to the chart windows and the performance history: from memory, from
// the disk cache, or downloaded by three workers that share one pacing gate. Results reach the
// windows only through the UI dispatcher, and only windows that still live.
class ChartDataLoader {
 public:
  static constexpr int kWorkers = 3;
  static constexpr int kAttempts = 4;
  static constexpr std::size_t kBodyLimit = 32u << 20;
  static constexpr long kReceiveTimeoutMs = 30000;

  ChartDataLoader(HttpClient& client, UiDispatcher& ui, std::filesystem::path cacheFolder,
                  LoaderClock& clock);
  ~ChartDataLoader();
  ChartDataLoader(const ChartDataLoader&) = delete;
  ChartDataLoader& operator=(const ChartDataLoader&) = delete;

  // Creates the cache folder, opens a session per worker and starts the workers, unless they run.
  void StartLoader();
  // Aborts the transfers in progress, joins the workers and forgets every job and listener.
  // Nothing is delivered after it began.
  void StopLoader();

  // Answers at once from memory when it can (a stale series too, while a download follows);
  // otherwise joins or creates the one job of the series. Never waits for I/O.
  void RequestChart(const ChartRequest& request);
  // Takes the window off the jobs that have not started, dropping jobs nobody waits for.
  void CancelPending(const ReceiverGuard& window);
  // The window closes: it receives nothing any more; waiting jobs only it wanted are dropped,
  // a running one still fills the caches.
  void RemoveListener(const ReceiverGuard& window);

  // The company name seen in any series of the symbol, or "".
  std::string companyName(const std::string& symbol) const;

 private:
  struct ChartJob {
    std::string symbol;
    int interval = 0;
    int range = 0;
    bool force = false;
    bool running = false;
    std::vector<ChartListener> listeners;
  };
  struct Download {
    bool done = false;
    SharedQuoteSeries series;
    std::string error;
  };
  struct LoaderGetReply {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
  };
  using WindowSet = std::set<ReceiverGuard, std::owner_less<ReceiverGuard>>;

  void workerLoop(int worker);
  void runJob(int worker, const std::string& key, const ChartJob& job);
  SharedQuoteSeries cachedSeries(const std::string& key, const ChartJob& job);
  Download download(int worker, const std::string& key, const ChartJob& job, std::int64_t now,
                    const SharedQuoteSeries& cached);
  LoaderGetReply LoaderGet(int worker, const std::string& host, const std::string& path);
  void finishJob(const std::string& key, bool forcedRun, const ChartResult& result);
  bool isFresh(const QuoteSeries& series, int interval, std::int64_t now) const;
  void post(const ChartListener& listener, const ChartResult& result);
  void dequeue(const std::string& key);
  void dropFromJobs(const ReceiverGuard& window, bool runningToo);
  void rememberName(const QuoteSeries& series);

  HttpClient& m_client;
  UiDispatcher& m_ui;
  const std::filesystem::path m_cacheFolder;
  LoaderClock& m_clock;
  RateGate m_gate;
  std::atomic<bool> m_stop{false};

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::string> m_queue;                           // guarded by m_mutex; keys, each at most once
  std::map<std::string, ChartJob> m_jobs;                    // guarded by m_mutex
  std::map<std::string, SharedQuoteSeries> m_memory;         // guarded by m_mutex
  std::map<std::string, std::string> m_names;                // guarded by m_mutex
  WindowSet m_windows;                                       // guarded by m_mutex
  std::vector<std::unique_ptr<HttpSession>> m_sessions;      // one per worker; set before the workers start
  std::vector<std::thread> m_workers;
};

}  // namespace pv
