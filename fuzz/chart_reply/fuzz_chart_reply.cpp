// Any bytes as a chart service reply: reading never crashes; a series it gives has bars with a
// positive close inside their high and low, and goes through a cache file and back whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/chart_cache.h"
#include "chart/yahoo_chart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pv::QuoteSeries series;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const pv::Status status = pv::ParseYahooChart(body, 1710540000, series);
  if (!status.ok()) {
    if (status.text.empty()) std::abort();
    return 0;
  }
  if (series.bars.empty() || !(series.last > 0)) std::abort();
  for (const pv::Bar& bar : series.bars) {
    if (!(bar.close > 0) || bar.high < bar.close || bar.high < bar.open || bar.low > bar.close || bar.low > bar.open)
      std::abort();
  }
  pv::QuoteSeries stored;
  if (!pv::parseCacheFileText(pv::cacheFileText(series), stored)) std::abort();
  if (stored.bars.size() != series.bars.size() || stored.dividends.size() != series.dividends.size() ||
      stored.splits.size() != series.splits.size() || stored.offsets.size() != series.offsets.size())
    std::abort();
  return 0;
}
