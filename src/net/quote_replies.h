#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "model/quote.h"
#include "net/quote_status.h"

namespace pv {

// Reads a Real Time #1 (batch quote service) reply into `quotes`, every quote stamped `now`.
// Returns invalidData when the reply is no JSON object; members that are not quotes are skipped.
QuoteStatus parseRealTime1Reply(std::string_view body, std::int64_t now, QuoteTable& quotes);
// Reads a Real Time #2 (quote prices service) reply: {"data": [ {"name": "$SYM", ...}, ... ]}.
QuoteStatus parseRealTime2Reply(std::string_view body, std::int64_t now, QuoteTable& quotes);

}  // namespace pv
