// pennyvale-cli performance against the local HTTPS server, with its chart cache in a scratch
// data folder.
#include "cli/cli_run.h"
#include "daily_reply.h"
#include "model/day_number.h"
#include "net/local_https_server.h"
#include "support/environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <mutex>

namespace pv {
namespace {

using test::LocalHttpsServer;
using test::runCli;
using test::ServerReply;
using test::dailyReply;
using test::requestedSymbol;

// Each test gets a scratch data folder through PENNYVALE_DATA_DIR, and TearDown clears all three
// variables so none carries over to the next test.
class CliPerformance : public testing::Test {
 protected:
  void SetUp() override { test::setEnvironment("PENNYVALE_DATA_DIR", data.path().string()); }
  void TearDown() override {
    test::clearEnvironment("PENNYVALE_SERVICES");
    test::clearEnvironment("PENNYVALE_CA_BUNDLE");
    test::clearEnvironment("PENNYVALE_DATA_DIR");
  }
  // Both chart hosts go to the local server, and its CA is trusted through the bundle variable.
  void pointAt(const LocalHttpsServer& server) {
    const std::string host = server.authority();
    test::setEnvironment("PENNYVALE_SERVICES", ("ChartHost1=" + host + ",ChartHost2=" + host));
    test::setEnvironment("PENNYVALE_CA_BUNDLE", test::testCertificates().caFile.string());
  }
  // Runs performance on the perf.json test file with JSON output, appending the extra arguments.
  // Parsing with exceptions off yields a discarded value for bad output, which the expectation
  // reports instead of throwing.
  nlohmann::json run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"performance", "--file", test::testDataPath("reports/perf.json").string(),
                                     "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto outcome = runCli(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const nlohmann::json doc = nlohmann::json::parse(outcome.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << outcome.out;
    return doc;
  }
  test::TempFolder data;
};

TEST_F(CliPerformance, ValuesTheHistoryFromTheLoaderThenFromItsCache) {
  std::mutex mutex;
  std::map<std::string, int> asked;
  // Counts the requests for each symbol under a lock; any symbol it does not serve gets a 404.
  LocalHttpsServer server([&](const test::RecordedRequest& request) {
    const std::string symbol = requestedSymbol(request.target);
    {
      std::lock_guard lock(mutex);
      ++asked[symbol];
    }
    if (symbol == "AAA")
      return ServerReply(200, {},
                         dailyReply("AAA", {{"2024-01-02", 100},
                                            {"2024-01-03", 105},
                                            {"2024-01-04", 110},
                                            {"2024-01-05", 111},
                                            {"2024-01-08", 112}}));
    // The symbol is requested with a dash, and a later check confirms that the dotted form never
    // went out.
    if (symbol == "BRK-B") return ServerReply(200, {}, dailyReply("BRK-B", {{"2024-01-02", 300}, {"2024-01-03", 300}}));
    return ServerReply(404, {}, "<html>gone</html>");
  });
  pointAt(server);

  // The benchmark is given as "spy" and reported as SPY. The server answers it with a 404, so
  // benchmarkFailed is set and the growth is empty.
  const nlohmann::json online = run({"--benchmark", "spy"});
  const nlohmann::json& points = online["points"];
  ASSERT_GE(points.size(), 6u);
  EXPECT_EQ(points[0], nlohmann::json::parse(R"({"day": "2024-01-02", "value": 1350.0, "netInvested": 1350.0,
                                                "income": 0.0, "twr": 1.0, "hasHoldings": true})"));
  // ZZZ failed: it keeps its buying price until it is sold.
  EXPECT_EQ(points[1]["value"], 1400.0);
  EXPECT_EQ(points[2]["value"], 0.0);
  EXPECT_EQ(points[4]["day"], "2024-01-08");
  EXPECT_EQ(points[4]["netInvested"], -110.0);
  EXPECT_EQ(points[4]["income"], 5.0);
  // The time-weighted return chains the ratio of each period's closing to opening value.
  EXPECT_NEAR(points.back()["twr"].get<double>(), 1400.0 / 1350 * 1455 / 1400, 1e-12);
  EXPECT_EQ(online["skippedDays"], 1);
  EXPECT_EQ(online["withoutHistory"], nlohmann::json::parse(R"(["ZZZ"])"));
  EXPECT_EQ(online["benchmarkFailed"], true);
  EXPECT_EQ(online["benchmark"]["symbol"], "SPY");
  EXPECT_TRUE(online["benchmark"]["growth"].empty());
  EXPECT_EQ(
      online["status"],
      "No price history for ZZZ: valued at the last transaction price.  Benchmark SPY not found.  1 day without a "
      "value at the start left out of the time-weighted return.");
  // rfind at position 0 returning 0 checks that the summary starts with the first day.
  EXPECT_EQ(online["summary"].get<std::string>().rfind("2024-01-02 to ", 0), 0u);
  EXPECT_TRUE(online["moneyWeightedReturn"]["annualised"]);
  // Each symbol is fetched once per run.
  EXPECT_EQ(asked["AAA"], 1);
  EXPECT_EQ(asked["BRK-B"], 1);
  EXPECT_EQ(asked.count("BRK.B"), 0u);

  // The loader kept what it downloaded: the same history without the network.
  test::clearEnvironment("PENNYVALE_SERVICES");
  const nlohmann::json offline = run({"--offline", "--benchmark", "SPY"});
  EXPECT_EQ(offline["points"], online["points"]);
  EXPECT_EQ(offline["status"], online["status"]);
}

TEST_F(CliPerformance, PeriodBenchmarkAndAnEmptyNode) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    const std::string symbol = requestedSymbol(request.target);
    if (symbol == "SPY") return ServerReply(200, {}, dailyReply("SPY", {{"2024-01-03", 40}, {"2024-01-05", 50}}));
    if (symbol == "AAA") return ServerReply(200, {}, dailyReply("AAA", {{"2024-01-02", 100}, {"2024-01-05", 111}}));
    return ServerReply(404, {}, "");
  });
  pointAt(server);
  const nlohmann::json doc = run({"--benchmark", "SPY", "--period", "1M"});
  // One month back from today lies after the sale: the base is the last point before it.
  ASSERT_EQ(doc["points"].size(), 1u);
  EXPECT_EQ(doc["period"], "1 Month");
  EXPECT_EQ(doc["benchmark"]["growth"][0]["growth"], 0.0);
  EXPECT_TRUE(doc["moneyWeightedReturn"].is_null());

  const nlohmann::json all = run({"--benchmark", "SPY"});
  const nlohmann::json& growth = all["benchmark"]["growth"];
  // Based before the benchmark's first day: its first close is the base, and the base day has no
  // growth yet.
  ASSERT_EQ(growth.size(), 2u);
  // The growth is 50 / 40 - 1 = 25% over the benchmark's first close.
  EXPECT_EQ(growth[0], nlohmann::json::parse(R"({"day": "2024-01-05", "growth": 25.0})"));

  // Node 102 holds no transactions, so no points are made and the status asks for some.
  const nlohmann::json empty = run({"--node", "102"});
  EXPECT_TRUE(empty["points"].empty());
  EXPECT_EQ(empty["status"], "No transactions yet: add some (Buy, Import) to see the portfolio's value over time.");
}

TEST_F(CliPerformance, BadInputExitsWithOne) {
  const std::string file = test::testDataPath("reports/perf.json").string();
  // In turn: an unknown period, a bad benchmark symbol, an unknown node, a stray argument and a
  // missing file. Each must exit with 1 and a message on stderr.
  const std::vector<std::vector<std::string>> cases = {
      {"performance", "--file", file, "--period", "2W"},
      {"performance", "--file", file, "--benchmark", "!!"},
      {"performance", "--file", file, "--node", "77"},
      {"performance", "--file", file, "extra"},
      {"performance", "--file", test::testDataPath("reports/missing.json").string()},
  };
  for (const auto& args : cases) {
    const auto outcome = runCli(args);
    EXPECT_EQ(outcome.status, 1) << args.back();
    EXPECT_FALSE(outcome.err.empty());
  }
}

}  // namespace
}  // namespace pv
