// Any bytes as a chart cache file, read the way ReadCacheFile reads it: never a crash; a series
// it accepts is written and read back with every list whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/chart_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pv::QuoteSeries series;
  if (!pv::parseCacheFileText(std::string_view(reinterpret_cast<const char*>(data), size), series)) return 0;
  if (series.bars.empty()) std::abort();
  pv::QuoteSeries again;
  if (!pv::parseCacheFileText(pv::cacheFileText(series), again)) std::abort();
  if (again.bars.size() != series.bars.size() || again.dividends.size() != series.dividends.size() ||
      again.splits.size() != series.splits.size() || again.offsets.size() != series.offsets.size() ||
      again.fetched != series.fetched || again.bars.back().volume != series.bars.back().volume)
    std::abort();
  return 0;
}
