#include "app/quote_updater.h"

#include "model/app_settings.h"
#include "model/background_work.h"
#include "model/datastore.h"
#include "net/quote_feed.h"
#include "net/quote_update.h"
#include "platform/qt_ui_dispatcher.h"

#include <QTime>

#include <thread>

namespace pv {

// One batch on its way: created here, owned by the worker while it fetches, handed back with
// the queued call. Whoever holds the last reference frees it.
struct QuoteUpdater::Job {
  int generation = 0;
  QuoteFeed feed = QuoteFeed::automatic;
  std::vector<std::string> symbols;
  QuoteBatch result;
};

QuoteUpdater::QuoteUpdater(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
                           std::shared_ptr<HttpClient> client, QObject* parent)
    : QObject(parent), m_store(store), m_quotes(quotes), m_settings(settings), m_work(work), m_client(std::move(client)) {}

void QuoteUpdater::start(bool manual) {
  const std::vector<std::string> symbols = m_store.quoteSymbols();
  m_startTick = Clock::now();
  m_started = true;
  if (symbols.empty()) {
    if (manual) emit statusMessage(QStringLiteral(" No symbols to update"));
    return;
  }
  ++m_generation;
  m_manual = manual;
  m_failedBatches = 0;
  m_firstError = QuoteStatus::ok;
  m_firstErrorHttp = 0;
  m_pending = 0;
  auto dispatcher = std::make_shared<QtUiDispatcher>(this);
  for (std::vector<std::string>& batch : quoteBatches(symbols)) {
    auto job = std::make_shared<Job>();
    job->generation = m_generation;
    job->feed = static_cast<QuoteFeed>(m_settings.dataFeed);
    job->symbols = std::move(batch);
    m_work.begin();
    try {
      std::thread([job, dispatcher, client = m_client, &work = m_work, self = this] {
        if (!work.shuttingDown()) {
          job->result = fetchQuotes(*client, job->feed, job->symbols);
          // After shutdown the job dies here with the worker's reference.
          if (!work.shuttingDown()) dispatcher->post([self, job] { self->arrived(job); });
        }
        work.end();
      }).detach();
      ++m_pending;
    } catch (const std::system_error&) {
      m_work.end();  // no thread: the batch is dropped without a message
    }
  }
  emit statusMessage(m_pending > 0 ? QStringLiteral(" Updating quotes...") : QStringLiteral(" Nothing to update"));
  emit runningChanged(m_pending > 0);
}

void QuoteUpdater::arrived(const std::shared_ptr<Job>& job) {
  if (job->generation != m_generation || m_pending == 0) return;
  if (job->result.status != QuoteStatus::ok) {
    ++m_failedBatches;
    if (m_firstError == QuoteStatus::ok) {
      m_firstError = job->result.status;
      m_firstErrorHttp = job->result.httpStatus;
    }
  } else {
    m_quotes.merge(job->result.quotes);
  }
  if (--m_pending > 0) return;
  m_lastUpdateText = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  if (m_failedBatches > 0) m_lastUpdateText += QStringLiteral(" (partly failed)");
  emit runningChanged(false);
  emit finished(m_manual, m_firstError, m_firstErrorHttp, m_failedBatches);
}

void QuoteUpdater::tick(Clock::time_point now, std::chrono::system_clock::time_point wallClock) {
  if (m_pending > 0 && now - m_startTick > m_timeout) {
    ++m_generation;
    m_pending = 0;
    m_lastUpdateText = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" (timed out)");
    emit statusMessage(QStringLiteral(" The quote update timed out"));
    emit runningChanged(false);
    emit timedOut();
  }
  if (m_settings.refreshMinutes < 1 || m_pending > 0) return;
  if (m_started && now - m_startTick < std::chrono::minutes(m_settings.refreshMinutes)) return;
  if (m_settings.marketHoursOnly && !isUsMarketOpen(wallClock)) return;
  start(false);
}

}  // namespace pv
