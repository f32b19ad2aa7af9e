/*
 * Runs the check subcommand. It loads the portfolio file as the program does. It then walks both
 * the portfolios and watchlists trees, counting node kinds, transactions and watch items, and
 * prints those counts with the store's alert and name counts and its next id.
 */
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "model/app_paths.h"
#include "model/datastore.h"
#include "model/path_text.h"

#include <iostream>

namespace pv::cli {
namespace {

struct Census {
  int groups = 0, portfolios = 0, watchlists = 0, transactions = 0, items = 0;
};

// Transactions and items are added for every node whatever its kind, and a root is counted too
// when its kind matches; recursion goes as deep as the tree.
void count(const Node& node, Census& c) {
  if (node.kind == NodeKind::group) ++c.groups;
  if (node.kind == NodeKind::portfolio) ++c.portfolios;
  if (node.kind == NodeKind::watchlist) ++c.watchlists;
  c.transactions += static_cast<int>(node.transactions.size());
  c.items += static_cast<int>(node.items.size());
  for (const auto& child : node.children) count(*child, c);
}

int runCheck(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file"}, {});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  const std::filesystem::path path = args.has("file") ? pathFromText(args.value("file")) : portfolioFilePath();
  std::error_code ec;
  // Only a named file is tested for existence first; for the default path, store.load's own status
  // decides.
  if (args.has("file") && !std::filesystem::exists(path, ec)) return failInput(pathText(path) + ": no such file");
  DataStore store;
  const Status result = store.load(path);
  if (!result.ok()) return failInput(pathText(path) + ": " + result.text);
  Census c;
  count(store.portfolios(), c);
  count(store.watchlists(), c);
  std::cout << "File: " << pathText(path) << "\n"
            << "Groups: " << c.groups << "\n"
            << "Portfolios: " << c.portfolios << "\n"
            << "Watchlists: " << c.watchlists << "\n"
            << "Transactions: " << c.transactions << "\n"
            << "Watch items: " << c.items << "\n"
            << "Alerts: " << store.alerts().size() << "\n"
            << "Names: " << store.names().size() << "\n"
            << "Next id: " << store.nextId() << "\n";
  return kExitOk;
}

}  // namespace

CliCommand checkCommand() {
  return {"check", "load a portfolio file as the program does and report what it holds",
          "Usage: pennyvale-cli check [--file PATH]\n\n"
          "Loads the portfolio file (default: portfolios.json in the data folder) exactly as the\n"
          "program does and prints the number of nodes, transactions, alerts and names and the\n"
          "next id. Exit status 1 when the file cannot be loaded.\n",
          runCheck};
}

}  // namespace pv::cli
