/*
 * Runs explain and positions on the same three-lot file with a sale and checks that they agree.
 */
#include "cli/cli_run.h"
#include "three_lots_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using test::runCli;

TEST(CliExplain, RowsEndAtTheHoldingThePositionsCommandReports) {
  test::TempFolder folder;
  std::int64_t id = 0;
  const Transaction sale = test::trade("2024-06-01", TransactionType::sell, 15, 120, 15);
  const std::string file = test::writePortfolio(folder, "p.json", LotMethod::hifo, &sale, id);
  // Explain lists four steps, the last being the sale.
  const auto explained = runCli({"explain", "--file", file, "--node", std::to_string(id), "--symbol", "XYZ", "--json"});
  ASSERT_EQ(explained.status, 0) << explained.err;
  const auto e = nlohmann::json::parse(explained.out);
  ASSERT_EQ(e["steps"].size(), 4u);
  EXPECT_EQ(e["steps"][3]["type"], "sell");
  EXPECT_EQ(e["openLots"].size(), 2u);  // HIFO took all of the dearest lot and part of the next

  const auto positions = runCli({"positions", "--file", file, "--node", std::to_string(id), "--json"});
  ASSERT_EQ(positions.status, 0) << positions.err;
  const auto held = nlohmann::json::parse(positions.out);
  // Only the XYZ row is compared, each figure within 1e-9.
  for (const auto& p : held["positions"]) {
    if (p["symbol"] != "XYZ") continue;
    for (const char* key : {"shares", "lotCost", "avgBasis", "realizedLots", "realizedAvg"}) {
      EXPECT_NEAR(e["holding"][key].get<double>(), p[key].get<double>(), 1e-9) << key;
    }
    // The shares after the sale step must equal the shares positions reports.
    EXPECT_NEAR(e["steps"][3]["sharesAfter"].get<double>(), p["shares"].get<double>(), 1e-9);
  }
  EXPECT_EQ(runCli({"explain", "--file", file}).status, 1);  // no symbol
}

}  // namespace
}  // namespace pv
