/*
 * Runs the report command through runCli and checks what it prints against the report builders
 * called directly on the same data file. The CSV test builds each expected Report in-process from
 * family.json and its quote cache, then requires the command's --csv output to equal reportCsv of
 * that Report. The JSON test reads single fields of the gains table. The remaining tests require
 * that bad arguments, an inverted date range and unusable quote files end with status 1, with a
 * message on err and nothing on out.
 */
#include "cli/cli_run.h"
#include "model/datastore.h"
#include "model/write_file_atomic.h"
#include "net/quote_cache.h"
#include "reports/report_builders.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using test::runCli;

std::string dataFile(const char* name) { return test::testDataPath(std::string("reports/") + name).string(); }

TEST(CliReport, CsvIsTheExportTextOfTheSameReport) {
  DataStore store;
  ASSERT_TRUE(store.load(dataFile("family.json")).ok());
  std::string bytes;
  ASSERT_TRUE(readWholeFile(dataFile("family.quotes.json"), bytes).ok());
  QuoteTable quotes;
  readQuoteCache(bytes, quotes);
  // Node 100 is the id every case passes with --node, so the expected reports are built for the
  // node the command reads.
  const Node& household = *store.findNode(100);
  // These are the dates the transactions case passes as --from and --to, so both sides cover the
  // same range.
  const DayNumber from = parseDate("2024-01-03"), to = parseDate("2024-06-03");

  struct Case {
    std::vector<std::string> args;
    Report expected;
  };
  // The gains case gives the command no dates while the builder gets 0, 0, so the case holds that
  // an omitted range means what 0, 0 means to the builder.
  const Case cases[] = {
      {{"transactions", "--from", "2024-01-03", "--to", "2024-06-03"},
       buildTransactionsReport(store, household, from, to)},
      {{"gains"}, buildGainLossReport(store, household, quotes, 0, 0)},
      {{"allocation", "--by", "category"},
       buildAllocationReport(store, household, quotes, AllocationGrouping::category)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // The case's own arguments go right after "report" and before the shared options, so the
    // report name stays in the position the command reads it from.
    std::vector<std::string> args = {"report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--file", dataFile("family.json"), "--node", "100", "--quotes",
                             dataFile("family.quotes.json"), "--csv"});
    const auto run = runCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The comparison is byte for byte, so any formatting difference between the command's output
    // and reportCsv fails the case.
    EXPECT_EQ(run.out, reportCsv(c.expected));
  }
}

TEST(CliReport, JsonCarriesTheTableAndItsRowMarks) {
  // No --quotes is given here, so open lots have no prices; the check on row 4 below depends on
  // that.
  const auto run = runCli({"report", "gains", "--file", dataFile("family.json"), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["title"], "Gain/Loss - Portfolios");
  EXPECT_EQ(doc["columns"].size(), 10u);
  EXPECT_EQ(doc["rightAligned"][4], true);
  EXPECT_EQ(doc["signColumns"], nlohmann::json::parse("[7, 8]"));
  // Row 1 is a closed AAPL lot. Its kind, sign and flags are the numbers the JSON carries as row
  // marks, and sign is 1 next to the value 199.40 in cell 7, which is one of the sign columns.
  const auto& closed = doc["rows"][1];
  EXPECT_EQ(closed["cells"][0], "AAPL");
  EXPECT_EQ(closed["cells"][7], "199.40");
  EXPECT_EQ(closed["kind"], 0);
  EXPECT_EQ(closed["sign"], 1);
  EXPECT_EQ(closed["flags"], 0);
  // Without a quote file every open lot reads "no quote".
  EXPECT_EQ(doc["rows"][4]["cells"][0], "AAPL");
  EXPECT_EQ(doc["rows"][4]["cells"][6], "no quote");
}

TEST(CliReport, BadInputExitsWithOne) {
  const std::string file = dataFile("family.json");
  // Each case breaks one rule: no report name, an unknown report, an unknown grouping, month 13, a
  // date not written as year-month-day, a node absent from the file, two output formats at once,
  // and a quote file that does not exist.
  const std::vector<std::vector<std::string>> cases = {
      {"report", "--file", file},
      {"report", "profits", "--file", file},
      {"report", "allocation", "--by", "sector", "--file", file},
      {"report", "transactions", "--from", "2024-13-01", "--file", file},
      {"report", "transactions", "--to", "yesterday", "--file", file},
      {"report", "transactions", "--node", "999", "--file", file},
      {"report", "transactions", "--csv", "--json", "--file", file},
      {"report", "gains", "--quotes", dataFile("missing.quotes.json"), "--file", file},
  };
  for (const auto& args : cases) {
    const auto run = runCli(args);
    // For the first case args[2] is the file path; for the others it is the first option, and
    // either identifies the failing case.
    EXPECT_EQ(run.status, 1) << args[1] << " " << args[2];
    EXPECT_FALSE(run.err.empty());
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CliReport, InvertedRangeIsRefusedWithItsDates) {
  const auto run =
      runCli({"report", "gains", "--from", "2024-06-01", "--to", "2024-01-01", "--file", dataFile("family.json")});
  // Both dates are valid on their own, so only their order is at fault, and the message must quote
  // both exactly as they were given.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The From date (2024-06-01) is after the To date (2024-01-01)."), std::string::npos)
      << run.err;
}

// A quote file that cannot be read, or holds no quotes table, is refused by name: read as empty,
// it would have turned every holding into "no quote" without a word.
TEST(CliReport, QuoteFileThatIsNoQuoteCacheIsRefusedByName) {
  test::TempFolder folder;
  test::writeFile(folder / "garbage.json", "these are not quotes");
  test::writeFile(folder / "list.json", "[1, 2, 3]");
  test::writeFile(folder / "empty.json", "");
  // The four paths are text that is not JSON, JSON that is an array, an empty file, and a folder.
  for (const std::filesystem::path& quotes :
       {folder / "garbage.json", folder / "list.json", folder / "empty.json", folder.path()}) {
    SCOPED_TRACE(quotes.string());
    const auto run = runCli({"report", "gains", "--file", dataFile("family.json"), "--quotes", quotes.string()});
    EXPECT_EQ(run.status, 1);
    // Whichever way the path failed, the error must contain the path itself.
    EXPECT_NE(run.err.find(quotes.string()), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
}  // namespace pv
