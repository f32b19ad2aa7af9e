/*
 * Turns a quote fetch outcome into the message shown to the user, with success as an empty string
 * and the server's HTTP code written into its message.
 */
#include "net/quote_status.h"

namespace pv {

std::string quoteStatusText(QuoteStatus status, long httpStatus) {
  switch (status) {
    case QuoteStatus::ok:
      return {};
    case QuoteStatus::noSession:
      return "Internet connection failed";
    case QuoteStatus::connectFailed:
      return "Failed to connect to the quotes server - check your internet connection";
    case QuoteStatus::readFailed:
      return "Failed to read data from the quotes server";
    case QuoteStatus::httpStatus:
      // A negative code is shown as 0, so -1 gives "The quotes server returned HTTP 0".
      return "The quotes server returned HTTP " + std::to_string(httpStatus < 0 ? 0 : httpStatus);
    case QuoteStatus::invalidData:
      return "The quotes server returned invalid data";
  }
  return {};
}

}  // namespace pv
