#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "model/quote_series.h"

namespace pv {

// The folder of the chart cache files: "ChartCache" below the program's cache folder (below the
// temporary folder when the system names none). Created when missing.
std::filesystem::path chartCacheFolder();

// The symbol with every byte but A-Z, 0-9 and "-.^_=" made "_", then "_<interval>_<range>.csv".
std::string CacheFileName(std::string_view symbol, int interval, int range);

// The text of a cache file for the series, and its reading. Prices travel as whole millionths.
std::string cacheFileText(const QuoteSeries& series);
// False for another format or version, a text cut off before its end line, or no bar.
bool parseCacheFileText(std::string_view text, QuoteSeries& series);

// Replaces the series' file atomically; a failure leaves the old file and is not reported.
void WriteCacheFile(const std::filesystem::path& folder, std::string_view symbol, int interval, int range,
                    const QuoteSeries& series);
// False when the file is missing, unreadable or damaged. The file is found by the request alone: the
// provider may name the series differently (an alias, a share class), and that name is only shown.
bool ReadCacheFile(const std::filesystem::path& folder, std::string_view symbol, int interval, int range,
                   QuoteSeries& series);

}  // namespace pv
