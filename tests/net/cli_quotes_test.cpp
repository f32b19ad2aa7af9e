// pennyvale-cli quotes pointed at a local server through the environment, as a user would.
#include "support/environment.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "net/local_https_server.h"

namespace pv {
namespace {

using test::CliOutcome;
using test::LocalHttpsServer;
using test::runCli;
using test::ServerReply;

class CliQuotes : public ::testing::Test {
 protected:
  // Both quote hosts go to the local server, and the test CA bundle lets the client trust its
  // certificate.
  void pointAt(const LocalHttpsServer& server) {
    const std::string host = server.authority();
    test::setEnvironment("PENNYVALE_SERVICES", ("Quotes1Host=" + host + ",Quotes2Host=" + host));
    test::setEnvironment("PENNYVALE_CA_BUNDLE", test::testCertificates().caFile.string());
  }
  // Clears both variables so later tests do not inherit the local server or CA.
  void TearDown() override {
    test::clearEnvironment("PENNYVALE_SERVICES");
    test::clearEnvironment("PENNYVALE_CA_BUNDLE");
  }
};

// The batch endpoint answers 429, so a second request follows. The JSON still reports status 0 and
// HTTP 200 from that fallback.
TEST_F(CliQuotes, JsonReportsTheBatchAfterTheFallback) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    if (request.target.rfind("/batch", 0) == 0) return ServerReply(429);
    return ServerReply(200, {}, R"({"data":[{"name":"$BRK.B","price":400,"chg":-4,"volume":1000}]})");
  });
  pointAt(server);
  const CliOutcome run = runCli({"quotes", "brk.b", "--json"});
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json reply = nlohmann::json::parse(run.out);
  EXPECT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["statusText"], "");
  EXPECT_EQ(reply["httpStatus"], 200);
  const nlohmann::json& quote = reply["quotes"]["BRK.B"];
  EXPECT_EQ(quote["last"], 400.0);
  EXPECT_EQ(quote["hasVolume"], true);
  EXPECT_EQ(quote["hasOpen"], false);
  EXPECT_GT(quote["time"].get<long long>(), 1700000000);
  // The input "brk.b" is sent upper-cased and prefixed with "$" in the fallback's query.
  EXPECT_EQ(server.requests().at(1).target, "/api/quotes/prices?s=$BRK.B");
}

// A 403 on feed 1 makes the command exit with 2 and print the server's status in its text.
TEST_F(CliQuotes, FailedBatchPrintsItsTextAndExitsWithTwo) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply(403); });
  pointAt(server);
  const CliOutcome run = runCli({"quotes", "AAPL", "--feed", "1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("The quotes server returned HTTP 403"), std::string::npos) << run.out;
}

// Without the CA bundle the local certificate is refused; the JSON carries status 11 and the exit
// code is 2.
TEST_F(CliQuotes, WithoutTheTestCaTheServerIsNotTrusted) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply(200, {}, "{}"); });
  pointAt(server);
  test::clearEnvironment("PENNYVALE_CA_BUNDLE");
  const CliOutcome run = runCli({"quotes", "AAPL", "--feed", "1", "--json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(nlohmann::json::parse(run.out)["status"], 11);
}

// A missing symbol, feed 3 and a symbol that normalizeSymbol refuses all exit with 1.
TEST_F(CliQuotes, BadArgumentsAreRefused) {
  EXPECT_EQ(runCli({"quotes"}).status, 1);
  EXPECT_EQ(runCli({"quotes", "AAPL", "--feed", "3"}).status, 1);
  EXPECT_EQ(runCli({"quotes", "12.50"}).status, 1);
}

}  // namespace
}  // namespace pv
