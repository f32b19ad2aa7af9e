/*
 * Drives the "import" command of the command line tool in-process and reads its stdout as JSON. It
 * covers the preview of a Quicken CSV (detected layout and proposed rows), the warning for a card
 * statement, the --layout and --dates options with their bad values, and --into. With --into the
 * rows are committed into a saved data file, a repeat run counts duplicates, and a holdings
 * snapshot or an unknown portfolio id is refused.
 */
#include "cli/cli_command.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

// Exit status of the command and everything it wrote to stdout.
struct CliRun {
  int status = 0;
  std::string out;
};

// Finds the command by name in cliCommands and runs it with args. Both streams are captured so the
// run prints nothing during the test; stderr is read back and thrown away, which also ends its
// capture. Without an import command it records a test failure and returns a default run.
CliRun runImport(const std::vector<std::string>& args) {
  for (const cli::CliCommand& command : cli::cliCommands()) {
    if (std::string(command.name) != "import") continue;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CliRun run;
    run.status = command.run(args);
    run.out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return run;
  }
  ADD_FAILURE() << "no import command";
  return {};
}

// Path of an import fixture as text, the form the command line arguments take.
std::string fixture(const std::string& name) { return pathText(test::testDataPath("import/" + name)); }

TEST(CliImport, JsonShowsTheLayoutAndTheProposedRows) {
  const CliRun run = runImport({fixture("quicken_investment.csv"), "--json"});
  ASSERT_EQ(run.status, cli::kExitOk);
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["layout"]["name"], "Quicken investment CSV");
  EXPECT_EQ(doc["layout"]["headerLine"], 0);
  EXPECT_EQ(doc["layout"]["columnRoles"][0], "Action");
  EXPECT_EQ(doc["layout"]["dateOrder"], 0);
  ASSERT_EQ(doc["rows"].size(), 4u);
  const auto& buy = doc["rows"][0];
  EXPECT_EQ(buy["type"], "buy");
  EXPECT_EQ(buy["date"], "2024-01-04");
  EXPECT_EQ(buy["symbol"], "INTC");
  EXPECT_EQ(buy["fees"], 5.0);
  EXPECT_EQ(buy["checked"], true);
  // The row's line number in the file. The BuyX row below comes from that same file line, as the
  // ConvertCsv test of this fixture confirms.
  EXPECT_EQ(buy["line"], 2);
  EXPECT_EQ(buy["account"], "Brokerage");
  // The BuyX trade yields an extra deposit row, with a note naming the code, for the cash that
  // came from another account.
  EXPECT_EQ(doc["rows"][1]["note"], "Cash from another account (BuyX)");
  EXPECT_EQ(doc["rows"][2]["ratio"], 0.5);
  EXPECT_TRUE(doc["messages"].empty());
}

TEST(CliImport, CardStatementIsNoBrokerageFile) {
  const CliRun run = runImport({fixture("card_statement.csv"), "--json"});
  ASSERT_EQ(run.status, cli::kExitOk);
  const auto doc = nlohmann::json::parse(run.out);
  ASSERT_EQ(doc["rows"].size(), 5u);
  for (const auto& row : doc["rows"]) {
    // The file's row text goes into the failure message, so a failing row can be told apart.
    EXPECT_EQ(row["importNote"], "Unknown action") << row["inFile"];
    EXPECT_EQ(row["checked"], false) << row["inFile"];
  }
  EXPECT_EQ(doc["messages"], nlohmann::json::array({"None of the actions were recognized and no row has a share count: "
                                                    "this looks like a bank or card statement, not a brokerage file."}));
}

TEST(CliImport, OptionsChangeTheLayout) {
  const CliRun run = runImport({fixture("fidelity_history.csv"), "--json", "--layout", "Generic", "--dates", "1"});
  ASSERT_EQ(run.status, cli::kExitOk);
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["layout"]["name"], "Generic");
  EXPECT_EQ(doc["layout"]["dateOrder"], 1);
  // An unknown layout name, a date order of 7 and a path that doesn't exist each end with
  // kExitBadInput rather than a partial result.
  EXPECT_EQ(runImport({fixture("fidelity_history.csv"), "--layout", "Nope"}).status, cli::kExitBadInput);
  EXPECT_EQ(runImport({fixture("fidelity_history.csv"), "--dates", "7"}).status, cli::kExitBadInput);
  EXPECT_EQ(runImport({"/no/such/file.csv"}).status, cli::kExitBadInput);
}

// A store with one "Brokerage" portfolio is saved quietly, then reloaded to learn the portfolio's
// id for --into. Running the same arguments twice shows the second run adds nothing and reports 4
// duplicates. Reloading the file afterwards shows four transactions and the company name taken
// from the import.
TEST(CliImport, IntoCommitsOnceAndSavesTheFile) {
  test::TempFolder folder;
  const auto path = folder / "portfolios.json";
  {
    DataStore store;
    store.setFilePath(path);
    store.addNode(store.portfolios(), NodeKind::portfolio, "Brokerage");
    ASSERT_TRUE(store.save(SaveNotice::quiet).ok());
  }
  DataStore before;
  ASSERT_TRUE(before.load(path).ok());
  const std::string id = std::to_string(before.portfolios().children.front()->id);
  const std::vector<std::string> args = {fixture("quicken_investment.csv"), "--into", id, "--file", pathText(path), "--json"};
  const CliRun first = runImport(args);
  ASSERT_EQ(first.status, cli::kExitOk);
  const auto doc = nlohmann::json::parse(first.out);
  EXPECT_EQ(doc["imported"], 4);
  EXPECT_EQ(doc["added"].size(), 4u);
  EXPECT_EQ(doc["message"], "Imported 4 transactions into \"Brokerage\".");
  const CliRun second = runImport(args);
  EXPECT_EQ(nlohmann::json::parse(second.out)["duplicates"], 4);
  DataStore after;
  ASSERT_TRUE(after.load(path).ok());
  EXPECT_EQ(after.portfolios().children.front()->transactions.size(), 4u);
  EXPECT_EQ(after.companyName("INTC"), "Intel Corp");

  const CliRun snapshot = runImport({fixture("fidelity_positions.csv"), "--into", id, "--file", pathText(path)});
  EXPECT_EQ(snapshot.status, cli::kExitBadInput);  // a holdings snapshot on top of transactions needs --yes
  // An id that names no portfolio in the saved file is refused as bad input.
  EXPECT_EQ(runImport({fixture("quicken_investment.csv"), "--into", "12345", "--file", pathText(path)}).status,
            cli::kExitBadInput);
}

}  // namespace
}  // namespace pv
