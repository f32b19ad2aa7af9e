/*
 * Implements the report command. It turns the command-line words into a report kind, an allocation
 * grouping and an optional date range, then loads the store, picks a node and reads an optional
 * quote cache. All of that goes to buildReport. The Report it returns is printed one of three
 * ways: as JSON through reportJson, as the text of reportCsv, or as aligned text through
 * printText. Every argument check runs before the store is loaded, so bad words fail without
 * reading any file.
 */
#include "accounting/node_traits.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "cli/cli_quote_file.h"
#include "reports/report_builders.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace pv::cli {
namespace {

// Only these three exact words map to a kind. Any other word gives nothing, so the caller can
// quote the word in its message.
std::optional<ReportKind> kindFromWord(const std::string& word) {
  if (word == "transactions") return ReportKind::transactions;
  if (word == "gains") return ReportKind::gainLoss;
  if (word == "allocation") return ReportKind::allocation;
  return std::nullopt;
}

// runReport passes "symbol" when --by is absent, so an absent option never fails here; only a word
// outside the three does.
std::optional<AllocationGrouping> groupingFromWord(const std::string& word) {
  if (word == "symbol") return AllocationGrouping::symbol;
  if (word == "category") return AllocationGrouping::category;
  if (word == "portfolio") return AllocationGrouping::portfolio;
  return std::nullopt;
}

// A bound given as YYYY-MM-DD, 0 when absent; false (with a message) when malformed.
bool dateOption(const CliArgs& args, const std::string& name, DayNumber& date) {
  // An absent option leaves date as the caller set it, so the caller's 0 stands for an open bound.
  if (!args.has(name)) return true;
  date = parseDate(args.value(name));
  // Formatting the parsed day must give back the typed text. If parseDate read a text such as
  // 2024-2-5, it would format as 2024-02-05 and be refused. A 0 marks text it could not read at
  // all.
  if (date == 0 || formatDate(date) != args.value(name)) {
    failInput("--" + name + " needs a date as YYYY-MM-DD");
    return false;
  }
  return true;
}

// Each row becomes an object with its cells plus the kind, sign and flags the report gives it. The
// top level carries the column names, the alignment flags and the sign columns, so a reader can
// align and mark cells itself.
nlohmann::json reportJson(const Report& report) {
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < report.rowCount(); ++i)
    rows.push_back({{"cells", report.rowCells(i)},
                    {"kind", report.rowKind(i)},
                    {"sign", report.rowSign(i)},
                    {"flags", report.rowFlags(i)}});
  return {{"title", report.title},
          {"subtitle", report.subtitle},
          {"columns", report.columns},
          {"rightAligned", report.rightAligned},
          {"signColumns", report.signColumns},
          {"rows", rows}};
}

void printText(const Report& report) {
  // Two passes: first find each column's widest text among the headers and all rows, then print
  // every line padded to those widths.
  std::vector<size_t> widths(report.columns.size(), 0);
  const auto widen = [&widths](const std::vector<std::string>& cells) {
    // Cells beyond the column count are skipped, so they never widen anything. Widths count bytes
    // here, not characters.
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  };
  widen(report.columns);
  for (size_t i = 0; i < report.rowCount(); ++i) widen(report.rowCells(i));
  const auto printLine = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
      // widen already saw this same cell, so widths[i] is at least its size and the subtraction
      // cannot wrap.
      const std::string pad(widths[i] - cells[i].size(), ' ');
      // rightAligned is indexed per column, in the same order as columns.
      line += report.rightAligned[i] ? pad + cells[i] : cells[i] + pad;
      line += "  ";
    }
    // Every cell is followed by two spaces, and left-aligned cells carry padding; the cut drops
    // that trailing run. For example, left-aligned cells "AB" and "7" with widths 3 and 2 build
    // "AB   7   ", which prints as "AB   7".
    std::cout << line.substr(0, line.find_last_not_of(' ') + 1) << "\n";
  };
  std::cout << report.title << "  -  " << report.subtitle << "\n\n";
  printLine(report.columns);
  for (size_t i = 0; i < report.rowCount(); ++i) printLine(report.rowCells(i));
}

int runReport(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "from", "to", "by", "quotes"}, {"csv", "json"});
  if (!args.ok()) return failInput(args.error());
  // Exactly one positional word is taken: the report's name.
  if (args.positionals().size() != 1) return failInput("report needs one of transactions, gains, allocation");
  const auto kind = kindFromWord(args.positionals().front());
  if (!kind) return failInput("unknown report '" + args.positionals().front() + "'");
  // Checked before anything is loaded, so the conflicting request fails at once.
  if (args.has("csv") && args.has("json")) return failInput("--csv and --json exclude each other");
  const auto grouping = groupingFromWord(args.value("by", "symbol"));
  if (!grouping) return failInput("--by takes symbol, category or portfolio");
  DayNumber from = 0, to = 0;
  // dateOption has already printed its message, so only the exit status is returned here.
  if (!dateOption(args, "from", from) || !dateOption(args, "to", to)) return kExitBadInput;
  // Each bound is read on its own first; the pair is then judged together, with the reason coming
  // back in range.text.
  if (const Status range = checkReportRange(from, to); !range.ok()) return failInput(range.text);

  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  // The third argument is the node used when --node is absent: the portfolios root, as the usage
  // text says.
  const Node* node = nodeFromArgs(args, store, &store.portfolios());
  if (!node) return kExitBadInput;
  // As in the window: a watchlist node reports on all portfolios.
  if (inWatchlistTree(store, *node)) node = &store.portfolios();
  QuoteTable quotes;
  std::string error;
  // Without --quotes the table stays empty, and every holding then has no quote.
  if (args.has("quotes") && !readQuoteCacheFile(pathFromText(args.value("quotes")), quotes, error))
    return failInput(error);

  // A from or to of 0 means that side of the range is open.
  const Report report = buildReport(store, *node, quotes, *kind, from, to, *grouping);
  // At most one of --json and --csv can be set by now, so the order of these branches does not
  // matter.
  if (args.has("json"))
    printJson(reportJson(report));
  else if (args.has("csv"))
    std::cout << reportCsv(report);
  else
    printText(report);
  return kExitOk;
}

}  // namespace

CliCommand reportCommand() {
  // The fields are, in order, the name, the one-line summary main lists, the usage text main
  // prints for --help, and the function run with the remaining words.
  return {"report", "build the Transactions, Gain / Loss or Allocation report of a node",
          "Usage: pennyvale-cli report transactions|gains|allocation [--file PATH] [--node ID]\n"
          "                            [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--by symbol|category|portfolio]\n"
          "                            [--quotes lastquotes.json] [--csv|--json]\n\n"
          "Builds one of the three reports over a node (default: the portfolios root). --from and --to\n"
          "bound the dates (both inclusive) of the transactions and the closed lots; --by groups the\n"
          "allocation. Quotes come from a lastquotes.json cache file; without one every holding has\n"
          "no quote. --csv prints the CSV export, --json the report table. Exit status 1 for bad input.\n",
          runReport};
}

}  // namespace pv::cli
