/*
 * Runs the real CLI for check, normalize and help. It checks the counts printed for a malformed
 * test file, exit status 1 with a message for bad files or arguments, and a normalize output that
 * loads back unchanged.
 */
#include "cli/cli_run.h"
#include "model/datastore.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::runCli;
using test::TempFolder;

// Each expected line includes its newline, so a count such as 20 cannot match a search for 2.
TEST(CliCheck, ReportsWhatTheFileHolds) {
  const auto result = runCli({"check", "--file", test::testDataPath("model/malformed.json").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Portfolios: 2\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Transactions: 5\n"), std::string::npos);
  EXPECT_NE(result.out.find("Alerts: 2\n"), std::string::npos);
  EXPECT_NE(result.out.find("Next id: 305\n"), std::string::npos);
}

// A missing file, a file in another format, an unknown option and an unknown command each exit
// with 1 and write to stderr.
TEST(CliCheck, BadInputExitsWithOne) {
  TempFolder dir;
  test::writeFile(dir / "bad.json", "{\"format\": \"Other\"}");
  const std::vector<std::vector<std::string>> cases = {
      {"check", "--file", (dir / "missing.json").string()},
      {"check", "--file", (dir / "bad.json").string()},
      {"check", "--bogus"},
      {"nonsense"},
  };
  for (const auto& args : cases) {
    const auto result = runCli(args);
    EXPECT_EQ(result.status, 1) << args.back();
    EXPECT_FALSE(result.err.empty());
  }
  EXPECT_NE(runCli({"check", "--file", (dir / "bad.json").string()}).err.find("This is not a Pennyvale file."),
            std::string::npos);
}

// The output is loaded and serialized again. Byte equality means normalize wrote exactly the
// store's own form.
TEST(CliNormalize, WritesTheCanonicalForm) {
  TempFolder dir;
  const auto out = dir / "out.json";
  const auto result = runCli({"normalize", "--file", test::testDataPath("model/malformed.json").string(), "--out", out.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  DataStore store;
  ASSERT_TRUE(store.load(out).ok());
  EXPECT_EQ(test::readFile(out), store.toJson());
}

// Each command's help must print a usage line at the very start of its output.
TEST(CliHelp, EveryCommandHasHelp) {
  const auto overview = runCli({"--help"});
  EXPECT_EQ(overview.status, 0);
  for (const char* command : {"check", "normalize"}) {
    EXPECT_NE(overview.out.find(command), std::string::npos);
    const auto help = runCli({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: pennyvale-cli ", 0), 0u) << command;
  }
}

}  // namespace
}  // namespace pv
