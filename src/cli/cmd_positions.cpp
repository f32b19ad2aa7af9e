/*
 * Runs positions: it loads the portfolio file, picks a node, and replays its transactions with
 * computeNode, or with computePortfolio up to --as-of. The PortfolioResult is printed either
 * through writePortfolioResultJson or as a table of per-symbol figures followed by cash, interest,
 * net deposits, the count of realized pieces and the warnings.
 */
#include "accounting/position_engine.h"
#include "accounting/result_json.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"

#include <cstdio>
#include <iostream>

namespace pv::cli {
namespace {

void printRow(const std::vector<std::string>& cells) {
  // A negative width left-aligns, so only the Symbol column is left-aligned. The ten widths bound
  // how many cells a row may pass.
  static const int widths[] = {-10, 14, 14, 14, 14, 14, 12, 10, 11, 5};
  for (size_t i = 0; i < cells.size(); ++i) std::printf("%*s ", widths[i], cells[i].c_str());
  std::printf("\n");
}

void printTable(const PortfolioResult& result) {
  printRow({"Symbol", "Shares", "Lot Cost", "Avg Basis", "Realized Lots", "Realized Avg", "Income", "Fees",
            "First Date", "Lots"});
  for (const auto& [symbol, p] : result.positions)
    printRow({symbol, formatShares(p.shares), formatMoney(p.lotCost), formatMoney(p.avgBasis),
              formatMoney(p.realizedLots), formatMoney(p.realizedAvg), formatMoney(p.income), formatMoney(p.fees),
              formatDate(p.firstDate), std::to_string(p.lots.size())});
  std::cout << "\nCash: " << formatMoney(result.cash) << "\nInterest: " << formatMoney(result.interest)
            << "\nNet deposits: " << formatMoney(result.netDeposits)
            << "\nRealized pieces: " << result.realized.size() << "\n";
  for (const std::string& w : result.warnings) std::cout << "Warning: " << w << "\n";
}

int runPositions(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "as-of"}, {"json"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  const Node* node = nodeFromArgs(args, store, &store.portfolios());
  if (!node) return kExitBadInput;

  PortfolioResult result;
  if (args.has("as-of")) {
    const DayNumber asOf = parseDate(args.value("as-of"));
    // A zero day is taken as an unreadable date.
    if (asOf == 0) return failInput("--as-of needs a date as YYYY-MM-DD");
    // The date is checked first, then the node kind: --as-of applies only to portfolio nodes,
    // while the default path accepts any node.
    if (node->kind != NodeKind::portfolio) return failInput("--as-of needs a portfolio node");
    result = computePortfolio(*node, asOf);
  } else {
    result = computeNode(*node);
  }
  if (args.has("json")) {
    writePortfolioResultJson(result, std::cout);
    std::cout << "\n";
  } else {
    printTable(result);
  }
  return kExitOk;
}

}  // namespace

CliCommand positionsCommand() {
  return {"positions", "replay a node's transactions into positions, lots and realized gains",
          "Usage: pennyvale-cli positions [--file PATH] [--node ID] [--as-of YYYY-MM-DD] [--json]\n\n"
          "Computes the positions of a node (default: the portfolios root) from its transactions:\n"
          "shares, open lots, both cost bases, realized gains, income, fees, cash and warnings.\n"
          "--as-of replays a portfolio's transactions up to and including that date.\n"
          "--json prints one JSON object. Exit status 1 for an unreadable file or unknown node.\n",
          runPositions};
}

}  // namespace pv::cli
