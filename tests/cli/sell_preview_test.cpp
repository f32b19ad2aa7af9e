/*
 * Checks the sell-preview command against the positions command run on portfolios that really
 * contain the sale. writePortfolio writes the three-lot XYZ portfolio, first without the sale for
 * the preview, and then once per lot method with the sale entered. For each method, the realized
 * figure that positions reports must match the total the preview shows. A second test requires
 * that bad arguments end with status 1 and an error naming the offending option, or the portfolio.
 */
#include "cli/cli_run.h"
#include "three_lots_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using test::runCli;
using test::trade;
using test::writePortfolio;

// Each method's preview is what the positions command reports once the sale is really entered in
// a portfolio that relieves lots by that method.
TEST(CliSellPreview, EachMethodMatchesTheSaleReallyEntered) {
  test::TempFolder folder;
  std::int64_t id = 0;
  // This file is written with no sale, and writePortfolio stores the new portfolio's id in id for
  // use with --node.
  const std::string file = writePortfolio(folder, "before.json", LotMethod::fifo, nullptr, id);
  const auto run = runCli({"sell-preview", "--file", file, "--node", std::to_string(id), "--symbol", "XYZ",
                           "--shares", "15", "--price", "120", "--fees", "15", "--date", "2024-06-01", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto preview = nlohmann::json::parse(run.out);
  ASSERT_EQ(preview["methods"].size(), 4u);
  // The average-cost gain works out as follows. The 30 shares bought at 100, 150 and 80 cost 3300,
  // or 110 each, so the 15 sold cost 1650. The sale brings 15 × 120 − 15 fees = 1785, and 1785 −
  // 1650 = 135.
  EXPECT_DOUBLE_EQ(preview["average"]["gain"].get<double>(), 135);

  // The methods are checked by index, so this order must be the order in which the preview lists
  // them.
  const std::pair<const char*, LotMethod> methods[] = {
      {"fifo", LotMethod::fifo}, {"lifo", LotMethod::lifo}, {"hifo", LotMethod::hifo}, {"lofo", LotMethod::lofo}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& shown = preview["methods"][i];
    SCOPED_TRACE(methods[i].first);
    EXPECT_EQ(shown["method"], methods[i].first);
    // This is the sale the preview was asked about, entered as a real transaction.
    const Transaction sale = trade("2024-06-01", TransactionType::sell, 15, 120, 15);
    // Each method gets its own file, and writePortfolio sets the lot method before adding the
    // sale, so the sale relieves lots that way.
    const std::string entered = writePortfolio(folder, std::string(methods[i].first) + ".json", methods[i].second, &sale, id);
    const auto positions = runCli({"positions", "--file", entered, "--node", std::to_string(id), "--json"});
    ASSERT_EQ(positions.status, 0) << positions.err;
    const auto result = nlohmann::json::parse(positions.out);
    double realized = 0;
    // Only the XYZ position supplies the figure; if none is found, realized stays 0.
    for (const auto& p : result["positions"])
      if (p["symbol"] == "XYZ") realized = p["realizedLots"].get<double>();
    // The 1e-9 tolerance leaves room only for rounding differences between the two computations.
    EXPECT_NEAR(shown["total"].get<double>(), realized, 1e-9);
    double pieceShares = 0;
    for (const auto& piece : shown["pieces"]) pieceShares += piece["shares"].get<double>();
    // The shares across all of the preview's pieces must add up to the 15 sold.
    EXPECT_DOUBLE_EQ(pieceShares, 15);
  }
}

TEST(CliSellPreview, BadInputIsRefusedWithAReason) {
  test::TempFolder folder;
  std::int64_t id = 0;
  const std::string file = writePortfolio(folder, "p.json", LotMethod::fifo, nullptr, id);
  const std::string node = std::to_string(id);
  // Each case pairs bad arguments with text the error must contain: a zero share count, a share
  // count that overflows, a price that is not a number, month 13, node 1 for which the error must
  // mention a portfolio, and no --node at all.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--node", node, "--symbol", "XYZ", "--shares", "0", "--price", "1"}, "--shares"},
      {{"--node", node, "--symbol", "XYZ", "--shares", "1e999", "--price", "1"}, "--shares"},
      {{"--node", node, "--symbol", "XYZ", "--shares", "1", "--price", "x"}, "--price"},
      {{"--node", node, "--symbol", "XYZ", "--shares", "1", "--price", "1", "--date", "2024-13-01"}, "--date"},
      {{"--node", "1", "--symbol", "XYZ", "--shares", "1", "--price", "1"}, "portfolio"},
      {{"--symbol", "XYZ", "--shares", "1", "--price", "1"}, "--node"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"sell-preview", "--file", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = runCli(args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pv
