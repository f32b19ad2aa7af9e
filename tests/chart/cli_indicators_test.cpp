// pennyvale-cli indicators over a saved reply: the options, the JSON shape and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

using nlohmann::json;

// Both tests read this saved daily reply, so the chart command and the indicators command see the
// same bars.
std::string replyPath() { return test::testDataPath("chart/daily_reply.json").string(); }

TEST(CliIndicators, ComputesTheChosenIndicatorsWithTheGivenParameters) {
  // The chart command supplies the closes that the SMA is checked against, so the expected mean
  // comes from the same reply rather than from typed-in prices.
  const test::CliOutcome chart = test::runCli({"chart", "--file", replyPath(), "--json"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const json bars = json::parse(chart.out)["bars"];
  ASSERT_GE(bars.size(), 3u);

  // The two --param spellings are covered: a separate value argument and one joined with '='.
  // Because --only names two indicators, the output must hold exactly two.
  const test::CliOutcome run =
      test::runCli({"indicators", "--file", replyPath(), "--only", "Sma1,Bollinger", "--param", "Sma1=3",
                    "--param=BbMultX100=100", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  EXPECT_EQ(out["bars"].get<size_t>(), bars.size());
  ASSERT_EQ(out["indicators"].size(), 2u);
  const json& sma = out["indicators"]["Sma1"]["line"];
  // With period 3, bars 0 and 1 have no full window and come out as JSON null. Bar 2 is the mean
  // of closes 0 to 2.
  EXPECT_TRUE(sma[0].is_null());
  EXPECT_TRUE(sma[1].is_null());
  const double mean = (bars[0]["c"].get<double>() + bars[1]["c"].get<double>() + bars[2]["c"].get<double>()) / 3;
  EXPECT_NEAR(sma[2].get<double>(), mean, 1e-9 * mean);
  // Each Bollinger line has one entry per bar, including nulls.
  for (const char* line : {"middle", "upper", "lower"})
    EXPECT_EQ(out["indicators"]["Bollinger"][line].size(), bars.size()) << line;
}

TEST(CliIndicators, RefusesBadInputWithExitStatusOne) {
  test::TempFolder folder;
  const auto garbage = folder / "garbage.json";
  test::writeFile(garbage, "not json at all");
  // The cases are a missing --file, an unknown key, a key with no value, an unknown name in
  // --only, an absent file, a file that is not JSON and a stray positional argument. Each must
  // exit with 1 and write a message to stderr.
  const std::vector<std::vector<std::string>> cases = {
      {"indicators", "--json"},
      {"indicators", "--file", replyPath(), "--param", "NoSuchKey=3"},
      {"indicators", "--file", replyPath(), "--param", "Sma1"},
      {"indicators", "--file", replyPath(), "--only", "Sma1,Nope"},
      {"indicators", "--file", (folder / "missing.json").string()},
      {"indicators", "--file", garbage.string()},
      {"indicators", "stray", "--file", replyPath()},
  };
  for (const auto& arguments : cases) {
    const test::CliOutcome run = test::runCli(arguments);
    EXPECT_EQ(run.status, 1) << arguments.back() << ": " << run.out;
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace pv
