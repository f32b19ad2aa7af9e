#pragma once
#include "model/background_job.h"
#include "model/quote.h"
#include "net/quote_feed.h"
#include "net/quote_status.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pv {

class BackgroundWork;
class DataStore;
class UiDispatcher;
struct AppSettings;

// What an update that ran to its end reports: the first failure, if any, and how many batches failed.
struct QuoteRefreshOutcome {
  bool manual = false;
  QuoteStatus firstError = QuoteStatus::ok;
  long firstErrorHttp = 0;
  int failedBatches = 0;
};

// Where a refresh tells the window what happens; every call comes on the UI thread.
class QuoteRefreshEvents {
 public:
  virtual ~QuoteRefreshEvents() = default;
  // Texts for status pane 0, each starting with a space.
  virtual void refreshStatus(const std::string& text) = 0;
  virtual void refreshRunning(bool running) = 0;
  // The last batch is in and its quotes are merged.
  virtual void refreshFinished(const QuoteRefreshOutcome& outcome) = 0;
  virtual void refreshTimedOut() = 0;
};

// The time a refresh goes by; tests set both.
struct QuoteRefreshClocks {
  std::function<std::chrono::steady_clock::time_point()> steady = [] { return std::chrono::steady_clock::now(); };
  std::function<std::chrono::system_clock::time_point()> wall = [] { return std::chrono::system_clock::now(); };
};

// Runs quote updates: the symbols cut into batches of 99, one background job per batch, each
// batch's quotes merged on the UI thread as it arrives. Late or stale batches (after a time-out,
// after the window closed or a newer update began) are discarded by generation.
class QuoteRefresh {
 public:
  using BatchFetcher = std::function<QuoteBatch(QuoteFeed feed, const std::vector<std::string>& symbols)>;
  using Clocks = QuoteRefreshClocks;

  QuoteRefresh(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
               std::shared_ptr<UiDispatcher> ui, BatchFetcher fetch, QuoteRefreshEvents& events, Clocks clocks = {});

  // Begins an update of every symbol that needs quotes.
  void start(bool manual);
  bool running() const { return m_pending > 0; }
  // The 20-second check: gives up an update older than the time-out, and starts an automatic
  // one when the interval has passed (and, when asked, the US market is open).
  void tick();
  // Discards whatever is still on its way (the window is closing).
  void invalidate();
  // "HH:MM:SS" local time, with " (partly failed)" or " (timed out)"; empty before the first
  // update ends.
  const std::string& lastUpdateText() const { return m_lastUpdateText; }
  void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

 private:
  void arrived(int generation, QuoteBatch& batch);

  DataStore& m_store;
  QuoteTable& m_quotes;
  const AppSettings& m_settings;
  BackgroundWork& m_work;
  std::shared_ptr<UiDispatcher> m_ui;
  BatchFetcher m_fetch;
  QuoteRefreshEvents& m_events;
  Clocks m_clocks;
  ReceiverToken m_alive = makeReceiverToken();
  int m_generation = 0;
  int m_pending = 0;
  QuoteRefreshOutcome m_outcome;
  std::chrono::steady_clock::time_point m_startTick{};
  bool m_started = false;
  std::string m_lastUpdateText;
  std::chrono::milliseconds m_timeout{180000};
};

// "HH:MM:SS" of a moment in the machine's local time.
std::string localClockText(std::chrono::system_clock::time_point when);

}  // namespace pv
