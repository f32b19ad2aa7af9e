// Every real chart reply in the shared fixture folder, unwrapped from its recording where it has
// one, goes through pennyvale-cli chart --file. Bars and prices must match an independent reading
// of the same reply with the general JSON library, and all indicators must run over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "support/recorded_reply.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ExpectedBar {
  std::int64_t time;
  double close;
};

// The bars a reply should give: a positive close, or the running last bar priced by the market.
std::vector<ExpectedBar> expectedBars(const std::string& body) {
  std::vector<ExpectedBar> bars;
  const json document = json::parse(body, nullptr, false);
  const json* result = nullptr;
  if (!document.is_discarded() && document.contains("chart") && document["chart"].contains("result") &&
      document["chart"]["result"].is_array() && !document["chart"]["result"].empty())
    result = &document["chart"]["result"][0];
  if (!result || !result->contains("timestamp")) return bars;
  const json& times = (*result)["timestamp"];
  const json& quote = (*result)["indicators"]["quote"][0];
  const json empty = json::array();
  const json& closes = quote.contains("close") ? quote["close"] : empty;
  const json& opens = quote.contains("open") ? quote["open"] : empty;
  const json& meta = (*result)["meta"];
  const double price = meta.contains("regularMarketPrice") && meta["regularMarketPrice"].is_number()
                           ? meta["regularMarketPrice"].get<double>()
                           : 0;
  for (size_t i = 0; i < times.size(); ++i) {
    double close = 0;
    if (i < closes.size() && closes[i].is_number())
      close = closes[i].get<double>();
    else if (i + 1 == times.size() && price > 0 && i < opens.size() && opens[i].is_number())
      close = price;
    if (close > 0) bars.push_back({times[i].get<std::int64_t>(), close});
  }
  return bars;
}

// All 32 indicators over the reply: one value or null per bar on every line (JSON has no
// infinities, so a value that overflowed would not even parse).
void expectAllIndicatorsOver(const fs::path& reply, size_t bars) {
  const test::CliOutcome run = test::runCli({"indicators", "--file", reply.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out, nullptr, false);
  ASSERT_FALSE(out.is_discarded());
  EXPECT_EQ(out["bars"].get<size_t>(), bars);
  EXPECT_EQ(out["indicators"].size(), 32u);
  for (const auto& [key, lines] : out["indicators"].items())
    for (const auto& [name, values] : lines.items()) {
      if (name == "shift") continue;
      ASSERT_EQ(values.size(), bars) << key << "." << name;
      for (const json& value : values) ASSERT_TRUE(value.is_null() || value.is_number()) << key << "." << name;
    }
}

TEST(ChartFixtures, EveryRealReplyReadsLikeAnIndependentParse) {
  const fs::path folder = test::sharedFixturesPath() / "yahoo";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no shared fixtures at " << folder;
  test::TempFolder scratch;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string body = test::recordedReplyBody(test::readFile(entry.path()));
    const fs::path reply = scratch / entry.path().filename().string();
    test::writeFile(reply, body);
    const test::CliOutcome run = test::runCli({"chart", "--file", reply.string(), "--json"});
    ASSERT_TRUE(run.status == 0 || run.status == 2) << run.status << " " << run.err;
    const json out = json::parse(run.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << run.out;
    const std::vector<ExpectedBar> expected = expectedBars(body);
    std::cout << entry.path().filename().string() << ": " << out["bars"].size() << " bars"
              << (out["error"] == "" ? "" : ", " + out["error"].get<std::string>()) << "\n";
    EXPECT_EQ(run.status == 0, !expected.empty());
    ASSERT_EQ(out["bars"].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(out["bars"][i]["t"].get<std::int64_t>(), expected[i].time) << i;
      EXPECT_EQ(out["bars"][i]["c"].get<double>(), expected[i].close) << i;
    }
    if (run.status == 0) expectAllIndicatorsOver(reply, expected.size());
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace pv
