/*
 * Runs the real "actions" command on saved portfolios, with chart replies supplied as files
 * through --reply SYMBOL=path. It checks the JSON it prints: split and dividend proposals,
 * questions about user entries, and symbols left without data. chartReply builds daily replies
 * stamped at openTime, and savePortfolio writes a one-portfolio file and returns its path and
 * portfolio id for --node. The last test uses real recorded replies and is skipped when the shared
 * fixtures are absent.
 */
#include "accounting/transaction_builder.h"
#include "cli/cli_run.h"
#include "model/datastore.h"
#include "support/recorded_reply.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace pv {
namespace {

using nlohmann::json;
using test::runCli;

// 09:30 in New York in winter, the stamp of a day's bar and events.
std::int64_t openTime(const char* date) { return std::int64_t{parseDate(date)} * 86400 + 14 * 3600 + 30 * 60; }

// A daily reply of the chart service with one bar per event day and the first day.
std::string chartReply(const std::string& symbol, const std::vector<const char*>& days, const json& events) {
  // Each listed day gets one bar with open and close 20; only the days and events matter to the
  // command.
  json times = json::array(), closes = json::array();
  for (const char* d : days) {
    times.push_back(openTime(d));
    closes.push_back(20.0);
  }
  // An offset of -18000 makes openTime's 14:30 UTC the exchange's 09:30, so bar and event stamps
  // fall on the intended days.
  json result = {{"meta", {{"symbol", symbol}, {"currency", "USD"}, {"gmtoffset", -18000}, {"dataGranularity", "1d"}}},
                 {"timestamp", times},
                 {"events", events},
                 {"indicators", {{"quote", json::array({{{"open", closes}, {"close", closes}}})}}}};
  // Events are passed in as given, keyed by their stamp strings as the service keys them.
  return json{{"chart", {{"result", json::array({result})}, {"error", nullptr}}}}.dump();
}

struct SavedFile {
  std::string path;
  std::int64_t portfolioId = 0;
};

// A failed save is only reported through EXPECT, and the path is returned either way.
SavedFile savePortfolio(const test::TempFolder& folder, const std::vector<Transaction>& transactions) {
  DataStore store;
  store.addDefaults();
  Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Broker");
  for (const Transaction& t : transactions) store.addTransaction(*portfolio, t);
  SavedFile saved{(folder.path() / "p.json").string(), portfolio->id};
  store.setFilePath(saved.path);
  EXPECT_TRUE(store.save(SaveNotice::quiet).ok());
  return saved;
}

std::string writeReply(const test::TempFolder& folder, const std::string& name, const std::string& body) {
  const std::string path = (folder.path() / name).string();
  test::writeFile(path, body);
  return path;
}

// XYZ holds 100 shares through a 2-for-1 split and then a 0.1 dividend. ABC has a user split with
// no matching split in its data, which makes it a question. The lower-case "abc" reply key still
// serves ABC, as withoutData stays empty.
TEST(CliActions, ProposalsAndQuestionsFromSavedReplies) {
  test::TempFolder folder;
  Transaction userSplit = test::txn(0, "2020-06-01", TransactionType::split, "ABC");
  userSplit.ratio = 2;
  const SavedFile file = savePortfolio(folder, {test::txn(0, "2020-01-02", TransactionType::buy, "XYZ", 100, 20),
                                                test::txn(0, "2020-01-02", TransactionType::buy, "ABC", 5, 20), userSplit});
  const json xyzEvents = {
      {"splits",
       {{std::to_string(openTime("2020-03-02")),
         {{"date", openTime("2020-03-02")}, {"numerator", 2}, {"denominator", 1}}}}},
      {"dividends", {{std::to_string(openTime("2020-05-01")), {{"date", openTime("2020-05-01")}, {"amount", 0.1}}}}}};
  const std::string xyz =
      writeReply(folder, "xyz.json", chartReply("XYZ", {"2019-12-02", "2020-03-02", "2020-05-01"}, xyzEvents));
  const std::string abc = writeReply(folder, "abc.json", chartReply("ABC", {"2019-12-02"}, json::object()));

  const auto run = runCli({"actions", "--file", file.path, "--node", std::to_string(file.portfolioId), "--reply",
                           "XYZ=" + xyz, "--reply", "abc=" + abc, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json doc = json::parse(run.out);
  ASSERT_EQ(doc["proposals"].size(), 2u) << run.out;
  const json& split = doc["proposals"][0];
  EXPECT_EQ(split["portfolio"], "Broker");
  EXPECT_EQ(split["symbol"], "XYZ");
  EXPECT_EQ(split["type"], "split");
  EXPECT_EQ(split["date"], "2020-03-02");
  EXPECT_EQ(split["ratio"], 2.0);
  EXPECT_TRUE(split["amountPerShare"].is_null());
  EXPECT_TRUE(split["amount"].is_null());
  // Shares held just before the split, not after it.
  EXPECT_EQ(split["shares"], 100.0);
  // Counted as if the split were accepted: 200 shares get the dividend.
  const json& dividend = doc["proposals"][1];
  EXPECT_EQ(dividend["type"], "dividend");
  EXPECT_EQ(dividend["date"], "2020-05-01");
  EXPECT_TRUE(dividend["ratio"].is_null());
  EXPECT_EQ(dividend["amountPerShare"], 0.1);
  EXPECT_EQ(dividend["shares"], 200.0);
  // 200 shares × 0.1 per share = 20.
  EXPECT_EQ(dividend["amount"], 20.0);
  EXPECT_NE(dividend["reason"].get<std::string>().find("estimated: the pay date follows the ex-date"),
            std::string::npos);
  ASSERT_EQ(doc["questions"].size(), 1u);
  EXPECT_EQ(doc["questions"][0]["symbol"], "ABC");
  // The question points at the saved user split by its transaction id.
  EXPECT_GT(doc["questions"][0]["txn"].get<std::int64_t>(), 0);
  EXPECT_FALSE(doc["questions"][0]["reason"].get<std::string>().empty());
  EXPECT_TRUE(doc["withoutData"].empty());
}

// A --reply without '=' and an unknown --node both exit with 1. A broken reply still exits 0: XYZ
// goes to withoutData and a message goes to stderr.
TEST(CliActions, BadArgumentsAndMissingData) {
  test::TempFolder folder;
  const SavedFile file = savePortfolio(folder, {test::txn(0, "2020-01-02", TransactionType::buy, "XYZ", 100, 20)});
  EXPECT_EQ(runCli({"actions", "--file", file.path, "--reply", "XYZ", "--json"}).status, 1);
  EXPECT_EQ(runCli({"actions", "--file", file.path, "--node", "999999", "--json"}).status, 1);
  const std::string broken = writeReply(folder, "broken.json", "{\"chart\":");
  const auto run = runCli({"actions", "--file", file.path, "--reply", "XYZ=" + broken, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json doc = json::parse(run.out);
  EXPECT_TRUE(doc["proposals"].empty());
  EXPECT_EQ(doc["withoutData"], json::array({"XYZ"}));
  EXPECT_FALSE(run.err.empty());
  // The private test home has no chart cache.
  const auto offline = runCli({"actions", "--file", file.path, "--offline", "--json"});
  ASSERT_EQ(offline.status, 0) << offline.err;
  EXPECT_EQ(json::parse(offline.out)["withoutData"], json::array({"XYZ"}));
}

// Real replies of the chart service: a 4-for-1 split with a later dividend, a 4-for-1 split
// alone, and decades of quarterly dividends.
TEST(CliActions, RealChartReplies) {
  // The recorded replies live outside this test tree and may be absent.
  const std::filesystem::path yahoo = test::sharedFixturesPath() / "yahoo";
  if (!std::filesystem::exists(yahoo)) GTEST_SKIP() << "no shared fixtures";
  test::TempFolder folder;
  // Recorded files wrap the service body, so it is extracted and written as a plain reply file.
  const auto unwrap = [&](const char* name) {
    return writeReply(folder, name, test::recordedReplyBody(test::readFile(yahoo / name)));
  };
  const std::string aapl = unwrap("wrapped_chart_AAPL_split_and_dividend_yahoo-finance2.json");
  const std::string nvda = unwrap("wrapped_chart_NVDA_1y_split_yahoo-finance2.json");
  const std::string vfinx = unwrap("chart_VFINX_3mo_max_divs_capgains_yfinance-rs.json");
  // VFINX bought at the start of 2019 and sold at the start of 2021: the seven ex-dates the data has between.
  const SavedFile file = savePortfolio(folder, {test::txn(0, "2020-01-02", TransactionType::buy, "AAPL", 10, 300),
                                                test::txn(0, "2021-03-01", TransactionType::buy, "NVDA", 3, 500),
                                                test::txn(0, "2019-01-02", TransactionType::buy, "VFINX", 100, 230),
                                                test::txn(0, "2021-01-04", TransactionType::sell, "VFINX", 100, 340)});
  const auto run = runCli({"actions", "--file", file.path, "--reply", "AAPL=" + aapl, "--reply", "NVDA=" + nvda,
                           "--reply", "VFINX=" + vfinx, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json doc = json::parse(run.out);
  std::vector<json> aaplRows, nvdaRows, vfinxRows;
  // Rows are split by symbol in output order; any symbol other than AAPL or NVDA lands with VFINX.
  for (const json& p : doc["proposals"])
    (p["symbol"] == "AAPL" ? aaplRows : p["symbol"] == "NVDA" ? nvdaRows : vfinxRows).push_back(p);
  // Ten AAPL shares bought before the 4-for-1 split become 40 for the later dividend: 8.2 / 40 =
  // 0.205 per share.
  ASSERT_EQ(aaplRows.size(), 2u) << run.out;
  EXPECT_EQ(aaplRows[0]["type"], "split");
  EXPECT_EQ(aaplRows[0]["date"], "2020-08-31");
  EXPECT_EQ(aaplRows[0]["ratio"], 4.0);
  EXPECT_EQ(aaplRows[1]["type"], "dividend");
  EXPECT_EQ(aaplRows[1]["date"], "2020-11-06");
  EXPECT_EQ(aaplRows[1]["shares"], 40.0);
  EXPECT_EQ(aaplRows[1]["amount"], 8.2);
  ASSERT_EQ(nvdaRows.size(), 1u);
  // NVDA was bought before this split, and the 3 shares counted are those held before it.
  EXPECT_EQ(nvdaRows[0]["date"], "2021-07-20");
  EXPECT_EQ(nvdaRows[0]["shares"], 3.0);
  EXPECT_EQ(vfinxRows.size(), 7u);
  // Only ex-dates strictly between the buy and the sale appear, each on the full 100 shares.
  for (const json& p : vfinxRows) {
    EXPECT_EQ(p["type"], "dividend");
    EXPECT_EQ(p["shares"], 100.0);
    EXPECT_GT(p["date"].get<std::string>(), "2019-01-02");
    EXPECT_LT(p["date"].get<std::string>(), "2021-01-04");
  }
  // Every user entry here agrees with the data, so nothing is asked.
  EXPECT_TRUE(doc["questions"].empty());
}

}  // namespace
}  // namespace pv
