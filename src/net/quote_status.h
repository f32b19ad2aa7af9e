#pragma once
#include <string>

namespace pv {

// The outcome of fetching one batch of quotes; 0 is success, possibly without quotes.
enum class QuoteStatus {
  ok = 0,
  noSession = 10,
  connectFailed = 11,
  readFailed = 12,
  httpStatus = 13,
  invalidData = 14,
};

// The user's text for a status ("" for success); httpStatus fills in the server's status.
std::string quoteStatusText(QuoteStatus status, long httpStatus);

}  // namespace pv
