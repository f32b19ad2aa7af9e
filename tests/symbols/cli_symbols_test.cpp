// pennyvale-cli symbols, with the data folder and the symbols host set through the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "listed_bodies.h"
#include "net/local_https_server.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "symbols/directory_files.h"

namespace pv {
namespace {

using test::runCli;

// Each test gets its own data folder through PENNYVALE_DATA_DIR. TearDown also clears the host and
// CA bundle variables, which only some tests set, so no setting carries into the next test.
class CliSymbols : public ::testing::Test {
 protected:
  void SetUp() override { test::setEnvironment("PENNYVALE_DATA_DIR", folder.path().string()); }
  void TearDown() override {
    test::clearEnvironment("PENNYVALE_DATA_DIR");
    test::clearEnvironment("PENNYVALE_SERVICES");
    test::clearEnvironment("PENNYVALE_CA_BUNDLE");
  }
  // The two headers put the ETF and Test Issue columns in different orders, so the reader must
  // find columns by name. The warrant row MSFTW is absent from the expected suggestions below.
  void writeFiles() {
    test::writeFile(folder / kNasdaqListedFileName,
                    "Symbol|Security Name|Test Issue|ETF\n"
                    "MSFT|Microsoft Corporation - Common Stock|N|N\n"
                    "MSFU|Direxion Daily MSFT Bull 2X Shares|N|Y\n"
                    "MSFTW|Microsoft Corp - Warrant|N|N\n");
    test::writeFile(folder / kOtherListedFileName,
                    "ACT Symbol|Security Name|ETF|Test Issue\nBRK.B|Berkshire Hathaway Inc. New Common Stock|N|N\n");
  }
  test::TempFolder folder;
};

TEST_F(CliSymbols, SuggestAndNameReadTheDataFolder) {
  writeFiles();
  // Suggestions carry the cleaned company name, without the share description, and the ETF flag
  // read from the file.
  const test::CliOutcome json = runCli({"symbols", "suggest", "msft", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"symbol": "MSFT", "name": "Microsoft Corporation", "etf": false},
    {"symbol": "MSFU", "name": "Direxion Daily MSFT Bull 2X Shares", "etf": true}])");
  EXPECT_EQ(nlohmann::json::parse(json.out), expected);
  EXPECT_EQ(nlohmann::json::parse(runCli({"symbols", "suggest", "berkshire", "hathaway", "--json"}).out)[0]["symbol"],
            "BRK.B");

  // name accepts a dash in place of the dot and prints the cleaned company name; an unknown symbol
  // exits with status 1.
  const test::CliOutcome name = runCli({"symbols", "name", "brk-b"});
  EXPECT_EQ(name.status, 0);
  EXPECT_EQ(name.out, "Berkshire Hathaway Inc.\n");
  EXPECT_EQ(runCli({"symbols", "name", "NONE"}).status, 1);
}

TEST_F(CliSymbols, BadArgumentsAreRefused) {
  // Status 1 for a missing or unknown subcommand, a suggest without a query, two symbols for name,
  // and an extra argument to update.
  EXPECT_EQ(runCli({"symbols"}).status, 1);
  EXPECT_EQ(runCli({"symbols", "list"}).status, 1);
  EXPECT_EQ(runCli({"symbols", "suggest"}).status, 1);
  EXPECT_EQ(runCli({"symbols", "name", "A", "B"}).status, 1);
  EXPECT_EQ(runCli({"symbols", "update", "now"}).status, 1);
}

TEST_F(CliSymbols, UpdateDownloadsBothFilesOrKeepsTheOldOnes) {
  writeFiles();
  const std::string oldNasdaq = test::readFile(folder / kNasdaqListedFileName);
  std::string otherBody = test::listedBody(false, 999, "New");
  const std::string nasdaqBody = test::listedBody(true, 1200, "New");
  // Serves both files from one handler by target. otherBody is captured by reference, so
  // reassigning it below changes the next reply.
  test::LocalHttpsServer server([&](const test::RecordedRequest& request) {
    return test::ServerReply(200, {},
                             request.target.find("nasdaqlisted") != std::string::npos ? nasdaqBody : otherBody);
  });
  test::setEnvironment("PENNYVALE_SERVICES", ("SymbolsHost=" + server.authority()));
  test::setEnvironment("PENNYVALE_CA_BUNDLE", test::testCertificates().caFile.string());

  // With 999 rows in the second file the update exits with status 2 and the old files stay. At
  // 1000 rows it succeeds.
  const test::CliOutcome refused = runCli({"symbols", "update"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is not what was expected"), std::string::npos) << refused.err;
  EXPECT_EQ(test::readFile(folder / kNasdaqListedFileName), oldNasdaq);

  otherBody = test::listedBody(false, 1000, "New");
  const test::CliOutcome updated = runCli({"symbols", "update"});
  EXPECT_EQ(updated.status, 0) << updated.err;
  // 2200 is the 1200 rows of the first file plus the 1000 of the second.
  EXPECT_EQ(updated.out, "Symbol directory updated: 2200 symbols\n");
  EXPECT_EQ(test::readFile(folder / kNasdaqListedFileName), nasdaqBody);
  EXPECT_EQ(runCli({"symbols", "name", "OAAA"}).out, "New OAAA Corp\n");
}

}  // namespace
}  // namespace pv
