#pragma once
#include "model/quote.h"
#include "net/quote_status.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace pv {

class BackgroundWork;
class DataStore;
class HttpClient;
struct AppSettings;

// Runs quote updates: the symbols cut into batches of 99, one detached worker per batch, the
// results merged on the UI thread as they arrive, late or stale results discarded by generation.
class QuoteUpdater final : public QObject {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  QuoteUpdater(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
               std::shared_ptr<HttpClient> client, QObject* parent = nullptr);

  // Begins an update of every symbol that needs quotes.
  void start(bool manual);
  bool running() const { return m_pending > 0; }
  // The 20-second check: gives up an update older than the time-out, and starts an automatic
  // one when the interval has passed (and, when asked, the US market is open).
  void tick(Clock::time_point now, std::chrono::system_clock::time_point wallClock);
  // Discards whatever is still on its way (the window is closing).
  void invalidate() { ++m_generation; m_pending = 0; }
  // "HH:MM:SS", with " (partly failed)" or " (timed out)"; empty before the first update ends.
  const QString& lastUpdateText() const { return m_lastUpdateText; }
  void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

 signals:
  // Text for status pane 0 (each starts with a space).
  void statusMessage(const QString& text);
  void runningChanged(bool running);
  // The last batch is in; `firstError` is ok when every batch succeeded.
  void finished(bool manual, pv::QuoteStatus firstError, long firstErrorHttp, int failedBatches);
  void timedOut();

 private:
  struct Job;
  void arrived(const std::shared_ptr<Job>& job);

  DataStore& m_store;
  QuoteTable& m_quotes;
  const AppSettings& m_settings;
  BackgroundWork& m_work;
  std::shared_ptr<HttpClient> m_client;
  int m_generation = 0;
  int m_pending = 0;
  bool m_manual = false;
  int m_failedBatches = 0;
  QuoteStatus m_firstError = QuoteStatus::ok;
  long m_firstErrorHttp = 0;
  Clock::time_point m_startTick{};
  bool m_started = false;
  QString m_lastUpdateText;
  std::chrono::milliseconds m_timeout{180000};
};

}  // namespace pv
