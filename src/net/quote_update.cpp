/*
 * Helpers for a quote update: they cut the symbol list into request batches, decide from New York
 * local time whether the US market counts as open, and fill in missing watch-start prices in the
 * DataStore from a freshly parsed QuoteTable.
 */
#include "net/quote_update.h"

#include "model/datastore.h"
#include "model/quote.h"
#include "net/new_york_time.h"


namespace pv {

std::vector<std::vector<std::string>> quoteBatches(const std::vector<std::string>& symbols) {
  std::vector<std::vector<std::string>> batches;
  for (const std::string& symbol : symbols) {
    // Skipped symbols take no place in a batch, so 250 requestable symbols give batches of 99, 99
    // and 52.
    if (symbol.find_first_of("^=") != std::string::npos) continue;
    if (batches.empty() || batches.back().size() == kQuoteBatchSize) batches.emplace_back();
    batches.back().push_back(symbol);
  }
  return batches;
}

bool isUsMarketOpen(std::chrono::system_clock::time_point now) {
  const std::optional<date::local_seconds> local = newYorkTime(now);
  // No time-zone rules on this machine: rather refresh too often than never.
  if (!local) return true;
  const auto day = date::floor<date::days>(*local);
  const date::weekday weekday{day};
  if (weekday == date::Saturday || weekday == date::Sunday) return false;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*local - day).count();
  // These are minutes since local midnight: 565 is 09:25 and 996 is 16:36, so 16:35:59 still
  // counts as open.
  return minutes >= 565 && minutes < 996;
}

bool setWatchStartPrices(DataStore& store, const QuoteTable& quotes, DayNumber today) {
  bool changed = false;
  for (Node* list : store.watchlistNodes()) {
    for (WatchItem& item : list->items) {
      if (item.start > 0) continue;
      const Quote* quote = quotes.find(item.symbol);
      if (!quote || quote->fromCache || quote->last <= 0) continue;
      item.start = quote->last;
      item.startDate = today;
      changed = true;
    }
  }
  if (changed) store.markDirty();
  return changed;
}

}  // namespace pv
