/*
 * Runs the explain subcommand. It loads the portfolio file and picks a node, by default the
 * portfolios root. It asks explainBasis for the symbol's processing steps and the stories of its
 * open lots. These are printed either as text or as one JSON object with steps, openLots and the
 * final holding.
 */
#include "accounting/basis_explanation.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"
#include "model/record_codes.h"

#include <iostream>

namespace pv::cli {
namespace {

nlohmann::json stepsJson(const BasisExplanation& e) {
  nlohmann::json steps = nlohmann::json::array();
  // One object per transaction step, with the type written as its transaction key and the running
  // shares, costs and realized gains after that step.
  for (const BasisStep& s : e.steps)
    steps.push_back({{"txn", s.txnId},
                     {"portfolio", s.portfolioId},
                     {"date", formatDate(s.date)},
                     {"type", std::string(transactionTypeKey(s.type))},
                     {"shares", s.shares},
                     {"amount", s.amount},
                     {"words", s.words},
                     {"sharesAfter", s.sharesAfter},
                     {"lotCostAfter", s.lotCostAfter},
                     {"avgBasisAfter", s.avgBasisAfter},
                     {"realizedLots", s.realizedLots},
                     {"realizedAvg", s.realizedAvg}});
  return steps;
}

nlohmann::json lotsJson(const BasisExplanation& e) {
  nlohmann::json lots = nlohmann::json::array();
  // Each open lot keeps its own event list, dated, with shares and cost after each event.
  for (const LotStory& story : e.openLots) {
    nlohmann::json events = nlohmann::json::array();
    for (const LotEvent& ev : story.events)
      events.push_back(
          {{"date", formatDate(ev.date)}, {"words", ev.words}, {"sharesAfter", ev.sharesAfter}, {"costAfter", ev.costAfter}});
    lots.push_back({{"lot", story.lotId}, {"portfolio", story.portfolioId}, {"events", events}});
  }
  return lots;
}

// The text form shows only shares, lot cost and average basis per step; amounts, realized gains
// and the holding totals appear in the JSON alone.
void printText(const BasisExplanation& e) {
  for (const BasisStep& s : e.steps)
    std::cout << formatDate(s.date) << "  " << s.words << "\n            shares " << formatShares(s.sharesAfter)
              << ", lot cost " << formatMoney(s.lotCostAfter) << ", average basis " << formatMoney(s.avgBasisAfter)
              << "\n";
  std::cout << "\nOpen lots:\n";
  for (const LotStory& story : e.openLots) {
    std::cout << "  Lot " << story.lotId << "\n";
    for (const LotEvent& ev : story.events) std::cout << "    " << formatDate(ev.date) << "  " << ev.words << "\n";
  }
}

int runExplain(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "symbol"}, {"json"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  // The symbol goes to explainBasis as typed, without trimming or upper-casing.
  if (!args.has("symbol")) return failInput("--symbol is needed");
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  const Node* node = nodeFromArgs(args, store, &store.portfolios());
  if (!node) return kExitBadInput;
  const BasisExplanation e = explainBasis(*node, args.value("symbol"));
  if (!args.has("json")) {
    printText(e);
    return kExitOk;
  }
  // holding repeats the totals after the last step, the figures the holding list shows.
  printJson({{"steps", stepsJson(e)},
             {"openLots", lotsJson(e)},
             {"holding",
              {{"shares", e.shares},
               {"lotCost", e.lotCost},
               {"avgBasis", e.avgBasis},
               {"realizedLots", e.realizedLots},
               {"realizedAvg", e.realizedAvg}}}});
  return kExitOk;
}

}  // namespace

CliCommand explainCommand() {
  return {"explain", "explain a holding's basis transaction by transaction, and each open lot's history",
          "Usage: pennyvale-cli explain [--file PATH] [--node ID] --symbol S [--json]\n\n"
          "Lists, in processing order, every transaction of symbol S in the node (default: the\n"
          "portfolios root; a group explains each of its portfolios in turn) with what it did in\n"
          "words and the shares, lot cost, average basis and realized gain after it, then the history\n"
          "of each lot still open. The last row is the holding the list shows. --file names the\n"
          "portfolio file (default: portfolios.json in the data folder). Exit status 1 for bad input.\n",
          runExplain};
}

}  // namespace pv::cli
