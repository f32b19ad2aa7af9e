/*
 * Runs reconcile: it loads the portfolio file, requires --node to name a portfolio, and reads the
 * broker's positions file. It then compares holdings through reconcile as of --as-of or, without
 * that option, as of the date the broker file gives. Rows print as a text table followed by the
 * broker reader's messages, or as one JSON object.
 */
#include "accounting/reconcile.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "import/broker_positions.h"
#include "model/number_format.h"

#include <cstdio>
#include <iostream>

namespace pv::cli {
namespace {

void printText(const Reconciliation& r, const BrokerPositions& broker) {
  std::cout << "As of " << formatDate(r.asOf) << "\n";
  std::printf("%-10s %14s %14s %14s %14s  %s\n", "Symbol", "Our Shares", "Our Cost", "Broker Shares", "Broker Cost",
              "Status");
  for (const ReconcileRow& row : r.rows)
    std::printf("%-10s %14s %14s %14s %14s  %s\n", row.symbol.c_str(), formatShares(row.ourShares).c_str(),
                formatMoney(row.ourCost).c_str(), formatShares(row.brokerShares).c_str(),
                row.brokerCostKnown ? formatMoney(row.brokerCost).c_str() : "-", reconcileStatusKey(row.status));
  for (const std::string& m : broker.messages) std::cout << m << "\n";
}

int runReconcile(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "as-of"}, {"json"});
  if (!args.ok()) return failInput(args.error());
  if (args.positionals().size() != 1) return failInput("name one broker positions file");
  if (!args.has("node")) return failInput("--node is needed");
  DayNumber asOf = 0;
  // asOf stays 0 without --as-of; the assignment runs only when the option is present, and a zero
  // from parseDate is then an error.
  if (args.has("as-of") && (asOf = parseDate(args.value("as-of"))) == 0)
    return failInput("--as-of needs a date as YYYY-MM-DD");

  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  // No default node is passed, unlike positions and performance; --node was already required
  // above.
  const Node* node = nodeFromArgs(args, store, nullptr);
  if (!node) return kExitBadInput;
  if (node->kind != NodeKind::portfolio) return failInput("--node must name a portfolio");
  BrokerPositions broker;
  if (const Status read = readBrokerPositions(pathFromText(args.positionals().front()), broker); !read.ok())
    return failInput(args.positionals().front() + ": " + read.text);

  // A nonzero --as-of date takes precedence over the broker file's own date.
  const Reconciliation r = reconcile(*node, broker.holdings, asOf != 0 ? asOf : broker.asOf);
  if (!args.has("json")) {
    printText(r, broker);
    return kExitOk;
  }
  nlohmann::json rows = nlohmann::json::array();
  for (const ReconcileRow& row : r.rows)
    rows.push_back({{"symbol", row.symbol},
                    {"ours", {{"shares", row.ourShares}, {"cost", row.ourCost}}},
                    {"broker",
                     {{"shares", row.brokerShares},
                      {"cost", row.brokerCostKnown ? nlohmann::json(row.brokerCost) : nlohmann::json()}}},
                    {"status", reconcileStatusKey(row.status)}});
  printJson({{"asOf", formatDate(r.asOf)}, {"rows", rows}, {"messages", broker.messages}});
  return kExitOk;
}

}  // namespace

CliCommand reconcileCommand() {
  return {"reconcile", "hold a broker's positions file against a portfolio's own shares and cost",
          "Usage: pennyvale-cli reconcile BROKERFILE [--file PATH] --node ID [--as-of YYYY-MM-DD] [--json]\n\n"
          "Reads the broker's positions from BROKERFILE (a positions CSV of any holdings layout the\n"
          "import knows, or the holdings of an OFX / QFX file) and compares each symbol's shares and\n"
          "cost basis with the portfolio ID of the portfolio file (default: portfolios.json in the\n"
          "data folder) as of the file's date, or --as-of. Each row is match, shares (they differ),\n"
          "cost (it differs by more than one cent per lot or 0.01 %), onlyOurs or onlyBroker; a cost\n"
          "the file does not state prints as null. Exit status 1 for bad input.\n",
          runReconcile};
}

}  // namespace pv::cli
