#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "accounting/result_json.h"
#include "cli/cli_json.h"
#include "cli/cli_quote_file.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"

#include <cstdio>
#include <iostream>

namespace pv::cli {
namespace {

void printCells(const std::vector<std::string>& cells, const std::vector<int>& widths) {
  for (size_t i = 0; i < cells.size(); ++i) std::printf("%*s ", widths[i], cells[i].c_str());
  std::printf("\n");
}

std::string indented(const ListRow& row) { return std::string(static_cast<size_t>(row.level) * 2, ' ') + row.symbol; }

void printHoldings(const std::vector<ListRow>& rows) {
  const std::vector<int> widths = {-18, 10, 9, 8, 11, 12, 10, 12, 12, 11, 8, 11, 10, 12, 8, 7};
  printCells({"Symbol", "Last", "Change", "Day %", "Day Gain", "Shares", "Buy Price", "Cost Basis", "Mkt Value", "Gain",
              "Gain %", "Realized", "Income", "Total Return", "TR %", "Weight"},
             widths);
  for (const ListRow& r : rows) {
    const bool quoted = r.hasQuote && r.kind != RowKind::header && r.kind != RowKind::total && r.kind != RowKind::cash;
    const bool shareRow = r.kind == RowKind::holding || r.kind == RowKind::lot;
    printCells({indented(r), quoted ? formatPrice(r.last) : "", quoted ? formatMoney(r.change) : "",
                r.hasQuote && r.kind != RowKind::cash ? formatPercent(r.dayPct) : "", formatMoney(r.dayGain),
                shareRow ? formatShares(r.shares) : "", shareRow ? formatPrice(r.buyPrice) : "", formatMoney(r.basis),
                formatMoney(r.value), formatMoney(r.gain), formatPercent(r.gainPct), formatMoney(r.realized),
                formatMoney(r.income), formatMoney(r.totalReturn), formatPercent(r.totalReturnPct),
                formatPercent(r.weight)},
               widths);
  }
}

void printWatch(const std::vector<ListRow>& rows) {
  const std::vector<int> widths = {-18, 10, 9, 8, 12, 13, 8, 1};
  printCells({"Symbol", "Last", "Change", "Day %", "Watch Start", "Watch Change", "Watch %", "Note"}, widths);
  for (const ListRow& r : rows) {
    const bool item = r.kind == RowKind::watch;
    printCells({indented(r), item && r.hasQuote ? formatPrice(r.last) : "", item && r.hasQuote ? formatMoney(r.change) : "",
                r.hasQuote ? formatPercent(r.dayPct) : "", item && r.watchStart > 0 ? formatPrice(r.watchStart) : "",
                r.hasWatch && item ? formatMoney(r.watchChange) : "", r.hasWatch ? formatPercent(r.watchPct) : "", r.note},
               widths);
  }
}

int runRows(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "quotes", "expand"}, {"json", "show-closed", "no-group"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  if (!args.has("node")) return failInput("rows needs --node ID");
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  const Node* node = nodeFromArgs(args, store, nullptr);
  if (!node) return kExitBadInput;
  QuoteTable quotes;
  std::string error;
  if (args.has("quotes") && !readQuoteCacheFile(pathFromText(args.value("quotes")), quotes, error)) return failInput(error);

  RowOptions options;
  options.showClosed = args.has("show-closed");
  options.groupByCategory = !args.has("no-group");
  for (const std::string& symbol : args.values("expand")) options.expanded.insert(symbol);
  const std::vector<ListRow> rows = buildRows(store, *node, quotes, options);

  if (args.has("json")) {
    nlohmann::json list = nlohmann::json::array();
    for (const ListRow& row : rows) list.push_back(listRowJson(row));
    printJson(list);
  } else if (inWatchlistTree(store, *node)) {
    printWatch(rows);
  } else {
    printHoldings(rows);
  }
  return kExitOk;
}

}  // namespace

CliCommand rowsCommand() {
  return {"rows", "compute the list rows of a node with quotes from a quote cache file",
          "Usage: pennyvale-cli rows [--file PATH] --node ID [--quotes lastquotes.json] [--show-closed]\n"
          "                          [--no-group] [--expand SYMBOL]... [--json]\n\n"
          "Builds the rows the main list shows for a node: holdings with lot, Cash and Total rows for\n"
          "a portfolio, group or the portfolios root; one row per symbol for a watchlist or watchlist\n"
          "group. Quotes come from a lastquotes.json cache file. --expand lists a holding's lots.\n"
          "--json prints an array of rows. Exit status 1 for an unreadable file or unknown node.\n",
          runRows};
}

}  // namespace pv::cli
