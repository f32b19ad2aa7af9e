#pragma once
#include <cstdint>
#include <string_view>

#include "model/quote_series.h"
#include "model/status.h"

namespace pv {

// Reads a chart service reply received at `now` into `series`, repairing what the service is
// known to send: a missing close of the running bar, bars without a price, a missing previous
// close. Fails with kind badInput when the body is not JSON ("Invalid response (...)"), and with
// kind service for the service's own error, no result or no bar.
Status ParseYahooChart(std::string_view body, std::int64_t now, QuoteSeries& series);

}  // namespace pv
