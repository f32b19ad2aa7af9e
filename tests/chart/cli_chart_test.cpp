// pennyvale-cli chart against the local HTTPS server, with its cache in a scratch data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "chart/chart_cache.h"
#include "cli/cli_run.h"
#include "net/local_https_server.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

using test::CliOutcome;
using test::LocalHttpsServer;
using test::runCli;
using test::ServerReply;

// Each test gets its own data folder through the environment. pointAt must run before the command
// line tool is run so both chart hosts resolve to the local server and its test CA is trusted.
// TearDown clears all three variables.
class CliChart : public ::testing::Test {
 protected:
  void SetUp() override { test::setEnvironment("PENNYVALE_DATA_DIR", data.path().string()); }
  void pointAt(const LocalHttpsServer& server) {
    const std::string host = server.authority();
    test::setEnvironment("PENNYVALE_SERVICES", ("ChartHost1=" + host + ",ChartHost2=" + host));
    test::setEnvironment("PENNYVALE_CA_BUNDLE", test::testCertificates().caFile.string());
  }
  void TearDown() override {
    test::clearEnvironment("PENNYVALE_SERVICES");
    test::clearEnvironment("PENNYVALE_CA_BUNDLE");
    test::clearEnvironment("PENNYVALE_DATA_DIR");
  }
  static nlohmann::json parsed(const CliOutcome& run) {
    // Parsing without exceptions turns bad output into a discarded value, and the expectation then
    // prints stdout and stderr.
    const nlohmann::json reply = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(reply.is_discarded()) << run.out << run.err;
    return reply;
  }
  test::TempFolder data;
};

const std::string& dailyReply() {
  // The reply file is read once and shared by all tests.
  static const std::string body = test::readFile(test::testDataPath("chart/daily_reply.json"));
  return body;
}

// The symbol is upper-cased, "1h" is sent as interval=60m, and the reply is cached under a file
// named by symbol, interval and range.
TEST_F(CliChart, DownloadsOnceThenAnswersOfflineFromTheCache) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply(200, {}, dailyReply()); });
  pointAt(server);
  const CliOutcome run = runCli({"chart", "acme", "--interval", "1h", "--range", "3M", "--json"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const nlohmann::json online = parsed(run);
  EXPECT_EQ(online["symbol"], "ACME");
  EXPECT_EQ(online["source"], "Yahoo Finance");
  EXPECT_EQ(online["fromCache"], false);
  EXPECT_EQ(online["failed"], false);
  EXPECT_EQ(online["error"], "");
  EXPECT_EQ(online["prevClose"], 98.25);
  ASSERT_EQ(online["bars"].size(), 5u);
  EXPECT_EQ(online["bars"][0]["c"], 100.5);
  EXPECT_EQ(online["bars"][0]["v"], 1200000);
  EXPECT_EQ(online["dividends"][1]["amount"], 0.24);
  EXPECT_EQ(online["splits"][0]["num"], 4.0);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target.rfind("/v8/finance/chart/ACME?interval=60m&", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(data / "cache" / "ChartCache" / "ACME_4_3.csv"));

  // The offline run must give the same bars without a second request. An offline run for a pair
  // that is not cached exits with 2 and says so.
  const nlohmann::json offline = parsed(runCli({"chart", "ACME", "--interval", "1h", "--range", "3M", "--offline", "--json"}));
  EXPECT_EQ(offline["fromCache"], true);
  EXPECT_EQ(offline["bars"], online["bars"]);
  EXPECT_EQ(server.requests().size(), 1u);

  const CliOutcome missing = runCli({"chart", "ACME", "--offline"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("No cached chart data"), std::string::npos) << missing.out;
}

// A 404 still prints JSON carrying the symbol, the status as the error and no bars, and exits with
// 2.
TEST_F(CliChart, AServiceFailureExitsWithTwo) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply(404, {}, "<html>gone</html>"); });
  pointAt(server);
  const CliOutcome run = runCli({"chart", "NOPE", "--json"});
  EXPECT_EQ(run.status, 2);
  const nlohmann::json reply = parsed(run);
  EXPECT_EQ(reply["error"], "HTTP 404");
  EXPECT_EQ(reply["symbol"], "NOPE");
  EXPECT_TRUE(reply["bars"].empty());
}

// --file reads a saved reply without any server. Prices are printed in their shortest form, such
// as 100.25, not with padded decimals.
TEST_F(CliChart, FilesAreReadWithoutTheNetworkAndPricesKeepTheirShortestText) {
  const std::string reply = (data / "reply.json").string();
  test::writeFile(reply, dailyReply());
  const CliOutcome run = runCli({"chart", "--file", reply, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"c\": 100.25,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"amount\": 0.23"), std::string::npos);

  QuoteSeries s;
  s.symbol = "ZZ";
  s.bars = {{1700000000, 0.1, 0.3, 0.1, 0.3, 0.3, 5}};
  // A cache file written by WriteCacheFile can be read back with --file, is marked fromCache, and
  // 0.3 stays 0.3.
  WriteCacheFile(data.path(), "ZZ", 5, 6, s);
  const nlohmann::json cached = parsed(runCli({"chart", "--file", (data / "ZZ_5_6.csv").string(), "--json"}));
  EXPECT_EQ(cached["fromCache"], true);
  EXPECT_EQ(cached["bars"][0]["h"], 0.3);

  // Without --json each bar is printed as a tab-separated line.
  const std::string text = runCli({"chart", "--file", reply}).out;
  EXPECT_NE(text.find("2024-03-07 09:30\t100.1\t101\t99.9\t100.5\t100.4\t1200000\n"), std::string::npos) << text;
}

// Every case is a usage or input error: no symbol, two symbols, unknown interval or range text, a
// symbol with a space, a missing, non-JSON or truncated file, or a file together with a symbol.
// Each must exit with 1 and write to stderr.
TEST_F(CliChart, BadInputExitsWithOne) {
  const std::string notJson = (data / "not.json").string();
  test::writeFile(notJson, "<html></html>");
  const std::string cut = (data / "cut.csv").string();
  test::writeFile(cut, "CTCACHE\t2\nsymbol\tX\n");
  const std::vector<std::vector<std::string>> cases = {
      {"chart"},
      {"chart", "A", "B"},
      {"chart", "A", "--interval", "1d"},
      {"chart", "A", "--range", "2Y"},
      {"chart", "A B"},
      {"chart", "--file", (data / "missing.json").string()},
      {"chart", "--file", notJson},
      {"chart", "--file", cut},
      {"chart", "--file", notJson, "A"},
  };
  for (const auto& args : cases) {
    const CliOutcome run = runCli(args);
    EXPECT_EQ(run.status, 1) << args.back() << ": " << run.out;
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace pv
