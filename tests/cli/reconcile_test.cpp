/*
 * Saves a portfolio of five holdings and reconciles it against a broker positions CSV. Each symbol
 * should get a different status, and a transactions CSV passed in its place is refused.
 */
#include "cli/cli_run.h"
#include "three_lots_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using test::runCli;

TEST(CliReconcile, EveryStatusAgainstABrokerPositionsFile) {
  test::TempFolder folder;
  DataStore store;
  store.addDefaults();
  Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Broker");
  // Every buy is on the same day. The two AAPL buys add up to 15 shares costing 15 × 140 = 2100.
  const auto buy = [&](const char* symbol, double shares, double price) {
    Transaction t = test::trade("2024-01-02", TransactionType::buy, shares, price);
    t.symbol = symbol;
    store.addTransaction(*portfolio, t);
  };
  buy("AAPL", 10, 140);
  buy("AAPL", 5, 140);
  buy("MSFT", 20, 300);
  buy("VTI", 10, 200);
  buy("GOOG", 5, 100);
  const std::string file = (folder.path() / "p.json").string();
  store.setFilePath(file);
  ASSERT_TRUE(store.save(SaveNotice::quiet).ok());

  const auto run = runCli({"reconcile", test::testDataPath("import/reconcile_positions.csv").string(), "--file", file,
                           "--node", std::to_string(portfolio->id), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["asOf"], "2024-06-28");
  std::map<std::string, std::string> statuses;
  for (const auto& row : doc["rows"]) statuses[row["symbol"]] = row["status"];
  const std::map<std::string, std::string> expected = {
      {"AAPL", "match"}, {"MSFT", "cost"}, {"VTI", "shares"}, {"GOOG", "onlyOurs"}, {"NVDA", "onlyBroker"}};
  EXPECT_EQ(statuses, expected);
  // The first row carries the broker's cost, which equals the 2100 held here.
  EXPECT_EQ(doc["rows"][0]["broker"]["cost"], 2100.0);

  // A transactions export in place of positions exits with 1 and names the mix-up.
  const auto transactions =
      runCli({"reconcile", test::testDataPath("import/schwab_transactions.csv").string(), "--file", file, "--node",
              std::to_string(portfolio->id)});
  EXPECT_EQ(transactions.status, 1);
  EXPECT_NE(transactions.err.find("transactions, not positions"), std::string::npos) << transactions.err;
}

}  // namespace
}  // namespace pv
