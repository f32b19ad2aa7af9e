#pragma once
#include "model/day_number.h"

#include <chrono>
#include <string>
#include <vector>

namespace pv {

class DataStore;
class QuoteTable;

inline constexpr size_t kQuoteBatchSize = 99;

// The symbols of one update cut into batches of 99, in order; index and currency symbols
// (with "^" or "=") are never requested.
std::vector<std::vector<std::string>> quoteBatches(const std::vector<std::string>& symbols);

// Monday to Friday from 09:25 up to and including 16:35 US Eastern time (holidays are not
// considered). When the time-zone rules cannot be had the market counts as open.
bool isUsMarketOpen(std::chrono::system_clock::time_point now);

// Gives every watch item without a watch-start price the last price of a fresh quote (never a
// cached one) and today's date; true when any item changed.
bool setWatchStartPrices(DataStore& store, const QuoteTable& quotes, DayNumber today);

}  // namespace pv
