/*
 * Loads a saved price history from disk and picks the parser by the text's opening tag: cache text
 * goes to the cache reader, and anything else is parsed as a chart service reply.
 */
#include "chart/chart_file.h"

#include "chart/chart_cache.h"
#include "chart/yahoo_chart.h"
#include "model/path_text.h"
#include "model/write_file_atomic.h"

#include <string_view>

namespace pv {

Status readChartFile(const std::filesystem::path& path, std::int64_t now, QuoteSeries& series, bool& fromCache) {
  constexpr std::string_view kCacheFormatTag = "CTCACHE\t";
  std::string text;
  if (Status read = readWholeFile(path, text); !read.ok()) return read;
  fromCache = std::string_view(text).starts_with(kCacheFormatTag);
  if (fromCache) {
    if (!parseCacheFileText(text, series))
      return Status::failure(StatusKind::badInput, pathText(path) + " is not a complete chart cache file");
    return Status::success();
  }
  Status parsed = ParseYahooChart(text, now, series);
  // Only bad-input failures get the path put in front; service failures keep their own text.
  if (parsed.kind == StatusKind::badInput) parsed.text = pathText(path) + ": " + parsed.text;
  return parsed;
}

}  // namespace pv
