/*
 * Drives quote updates for the window. start cuts the store's symbols into batches, launches one
 * background fetch per batch and counts the launches in m_pending; arrived merges or tallies each
 * result and reports once that count reaches zero. tick, called periodically, abandons an update
 * older than the time-out and starts an automatic one when the interval has passed. Each launch
 * carries the generation it belongs to, so invalidate or a newer start makes late results drop out
 * in arrived.
 */
#include "net/quote_refresh.h"

#include "model/app_settings.h"
#include "model/datastore.h"
#include "model/day_number.h"
#include "net/quote_update.h"


namespace pv {

QuoteRefresh::QuoteRefresh(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
                           std::shared_ptr<UiDispatcher> ui, BatchFetcher fetch, QuoteRefreshEvents& events, Clocks clocks)
    : m_store(store),
      m_quotes(quotes),
      m_settings(settings),
      m_work(work),
      m_ui(std::move(ui)),
      m_fetch(std::move(fetch)),
      m_events(events),
      m_clocks(std::move(clocks)) {}

void QuoteRefresh::start(bool manual) {
  const std::vector<std::string> symbols = m_store.quoteSymbols();
  // The start time is recorded even when there are no symbols, so the automatic interval is
  // counted from this attempt.
  m_startTick = m_clocks.steady();
  m_started = true;
  if (symbols.empty()) {
    if (manual) m_events.refreshStatus(" No symbols to update");
    return;
  }
  const int generation = ++m_generation;
  m_outcome = QuoteRefreshOutcome{};
  m_outcome.manual = manual;
  m_pending = 0;
  const auto feed = static_cast<QuoteFeed>(m_settings.dataFeed);
  for (std::vector<std::string>& batch : quoteBatches(symbols)) {
    // A batch whose thread cannot start is dropped without a message.
    const bool started = runInBackground(
        m_work, m_ui, m_alive, [fetch = m_fetch, feed, batch = std::move(batch)] { return fetch(feed, batch); },
        [this, generation](QuoteBatch result) { arrived(generation, result); });
    if (started) ++m_pending;
  }
  m_events.refreshStatus(m_pending > 0 ? " Updating quotes..." : " Nothing to update");
  m_events.refreshRunning(m_pending > 0);
}

void QuoteRefresh::arrived(int generation, QuoteBatch& batch) {
  // A result from an older generation, or one arriving after the count has already reached zero,
  // is ignored entirely.
  if (generation != m_generation || m_pending == 0) return;
  if (batch.status != QuoteStatus::ok) {
    ++m_outcome.failedBatches;
    // Only the first failure's status and HTTP code are kept; later failures only raise the count.
    if (m_outcome.firstError == QuoteStatus::ok) {
      m_outcome.firstError = batch.status;
      m_outcome.firstErrorHttp = batch.httpStatus;
    }
  } else {
    m_quotes.merge(batch.quotes);
  }
  if (--m_pending > 0) return;
  m_lastUpdateText = localClockText(m_clocks.wall());
  if (m_outcome.failedBatches > 0) m_lastUpdateText += " (partly failed)";
  m_events.refreshRunning(false);
  m_events.refreshFinished(m_outcome);
}

void QuoteRefresh::tick() {
  const auto now = m_clocks.steady();
  // With the default 180 s time-out, invalidate raises the generation so batches still in flight
  // are dropped when they arrive.
  if (m_pending > 0 && now - m_startTick > m_timeout) {
    invalidate();
    m_lastUpdateText = localClockText(m_clocks.wall()) + " (timed out)";
    m_events.refreshStatus(" The quote update timed out");
    m_events.refreshRunning(false);
    m_events.refreshTimedOut();
  }
  // An interval under one minute turns automatic updates off. Because a time-out above leaves
  // nothing pending, an interval of three minutes or less can start a new update in the same call.
  if (m_settings.refreshMinutes < 1 || m_pending > 0) return;
  if (m_started && now - m_startTick < std::chrono::minutes(m_settings.refreshMinutes)) return;
  if (m_settings.marketHoursOnly && !isUsMarketOpen(m_clocks.wall())) return;
  start(false);
}

void QuoteRefresh::invalidate() {
  ++m_generation;
  m_pending = 0;
}

std::string localClockText(std::chrono::system_clock::time_point when) {
  return formatLocalTime(std::chrono::system_clock::to_time_t(when), "%H:%M:%S");
}

}  // namespace pv
