#pragma once
#include "model/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pv {

class DataStore;
class QuoteTable;

// The quantity an alert watches, from the quote table (and, for Gain %, the position); none
// when the symbol has no usable quote or no position.
std::optional<double> alertValue(const DataStore& store, const Alert& alert, const QuoteTable& quotes);
// "AAPL Last Price >= 150.00": the alert in words.
std::string alertText(const Alert& alert);
// A value in the alert's own number form ("%.0f", "%.2f%%" or "%.2f").
std::string alertNumber(AlertField field, double value);

struct FiredAlert {
  std::int64_t alertId = 0;
  std::string message;  // alertText + " (now " + value + ")"
};

// Fires armed alerts whose condition holds and re-arms fired ones whose condition cleared, on
// fresh quotes only; marks the store dirty when anything changed. Fired records in alert order.
std::vector<FiredAlert> evaluateAlerts(DataStore& store, const QuoteTable& quotes, const std::string& timeText);
// The notification text: the first four messages, then "... and N more".
std::string firedAlertsText(const std::vector<FiredAlert>& fired);

}  // namespace pv
