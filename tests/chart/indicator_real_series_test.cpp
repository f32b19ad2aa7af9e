// All 32 indicators over every real chart reply in the shared fixtures: no value is ever
// infinite, and every line that has warmed up on complete bars has a value at the last bar.
// The bars are lifted out of the replies here with the JSON library; reading replies properly
// is the chart loader's job, not this test's.
#include "chart/indicator_results.h"
#include "support/temp_folder.h"
#include "indicator_test_bars.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace pv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

double numberOr(const json& array, std::size_t i, double fallback) {
  return i < array.size() && array[i].is_number() ? array[i].get<double>() : fallback;
}

// The first result of a chart reply, raw or inside a recording's envelope; null when there is none.
json chartResult(const json& document) {
  json reply = document;
  if (document.contains("response")) {
    const json& response = document["response"];
    if (response.contains("bodyJson")) {
      reply = response["bodyJson"];
    } else if (response.contains("body") && response["body"].is_string()) {
      reply = json::parse(response["body"].get<std::string>(), nullptr, false);
    }
  }
  if (!reply.is_object() || !reply.contains("chart")) return nullptr;
  const json& results = reply["chart"]["result"];
  return results.is_array() && !results.empty() ? results[0] : json(nullptr);
}

QuoteSeries barsOf(const json& result) {
  QuoteSeries series;
  series.interval = result["meta"].value("dataGranularity", "1d");
  series.gmtoffset = result["meta"].value("gmtoffset", 0);
  if (!result.contains("timestamp") || !result["indicators"].contains("quote")) return series;
  const json& times = result["timestamp"];
  const json& quote = result["indicators"]["quote"][0];
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double nan = test::kNa;
    series.bars.push_back({times[i].get<std::int64_t>(), numberOr(quote["open"], i, nan), numberOr(quote["high"], i, nan),
                           numberOr(quote["low"], i, nan), numberOr(quote["close"], i, nan), 0,
                           static_cast<std::int64_t>(numberOr(quote["volume"], i, 0))});
  }
  return series;
}

bool lastBarsComplete(const QuoteSeries& series, std::size_t count) {
  if (series.bars.size() < count) return false;
  for (std::size_t i = series.bars.size() - count; i < series.bars.size(); ++i) {
    const Bar& bar = series.bars[i];
    if (std::isnan(bar.high) || std::isnan(bar.low) || std::isnan(bar.close)) return false;
  }
  return true;
}

TEST(RealSeries, EveryIndicatorOnEveryReply) {
  const fs::path folder = test::sharedFixturesPath() / "yahoo";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no shared fixtures at " << folder;
  int series = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const json result = chartResult(json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false));
    if (result.is_null()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto quotes = std::make_shared<const QuoteSeries>(barsOf(result));
    ++series;
    IndicatorParams params = IndicatorParams::factory();
    params.smaPeriods = {3, 5, 8};  // short enough to warm up on short replies too
    IndicatorResults results;
    results.computeIndicators(quotes, kAllIndicators, params);
    std::cout << entry.path().filename().string() << ": " << quotes->bars.size() << " bars\n";
    const bool warm = lastBarsComplete(*quotes, 120);
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
      const auto id = static_cast<IndicatorId>(i);
      const IndicatorResult& r = *results.result(id);
      for (std::size_t line = 0; line < r.lines.size(); ++line) {
        const std::string_view name = indicatorLineNames(id)[line];
        for (double v : r.lines[line]) {
          ASSERT_FALSE(std::isinf(v)) << indicatorKey(id) << "." << name;
        }
        // Pivots need a completed period before them and VWAP needs volume (currencies have none).
        const bool mayLack = id == IndicatorId::pivots || id == IndicatorId::vwap;
        if (warm && !mayLack) {
          EXPECT_FALSE(std::isnan(r.lines[line].back())) << indicatorKey(id) << "." << name;
        }
      }
    }
  }
  EXPECT_GT(series, 0);
}

}  // namespace
}  // namespace pv
