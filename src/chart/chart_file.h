#pragma once
#include "model/quote_series.h"
#include "model/status.h"

#include <cstdint>
#include <filesystem>

namespace pv {

// A price history saved to a file: a chart cache file, or a reply body of the chart service.
// A file that cannot be read or is neither is bad input; a reply that carries the service's own
// error, or no prices, is a service failure.
Status readChartFile(const std::filesystem::path& path, std::int64_t now, QuoteSeries& series, bool& fromCache);

}  // namespace pv
