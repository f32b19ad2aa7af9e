/*
 * Implements the rows command. It builds the rows the main list would show for one node, using a
 * quote cache and the row options taken from the flags, and prints them as an aligned text table
 * or as JSON. The list mode follows the node's tree, and it picks both the columns (listColumns)
 * and the cell texts (cellText), which the two outputs share. --node is required; there is no
 * default node here.
 */
#include "accounting/holding_rows.h"
#include "accounting/list_cells.h"
#include "accounting/node_traits.h"
#include "accounting/result_json.h"
#include "cli/cli_json.h"
#include "cli/cli_quote_file.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace pv::cli {
namespace {

// Characters, not bytes: names may carry accents.
size_t utf8Length(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). A two-byte "é" therefore
  // counts as 1; each code point counts once, whatever its width on screen.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The list's own cell texts, in columns as wide as their widest text.
void printList(const std::vector<ListRow>& rows, ListMode mode) {
  const std::vector<ListColumn>& columns = listColumns(mode);
  // lines[0] holds the column titles; each row then adds one line after it.
  std::vector<std::vector<std::string>> lines(1);
  for (const ListColumn& column : columns) lines[0].emplace_back(column.title);
  for (const ListRow& row : rows) {
    std::vector<std::string>& cells = lines.emplace_back();
    for (size_t c = 0; c < columns.size(); ++c) cells.push_back(cellText(row, mode, static_cast<int>(c)));
  }
  std::vector<size_t> widths(columns.size());
  for (const auto& cells : lines)
    for (size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], utf8Length(cells[c]));
  for (const auto& cells : lines) {
    std::string text;
    for (size_t c = 0; c < cells.size(); ++c) {
      // The width came from this same cell among others, so the pad length cannot go negative.
      const std::string pad(widths[c] - utf8Length(cells[c]), ' ');
      text += columns[c].rightAligned ? pad + cells[c] : cells[c] + pad;
      // Two spaces go only between columns. Padding after a left-aligned last column is cut on the
      // next line.
      text += c + 1 < cells.size() ? "  " : "";
    }
    std::printf("%s\n", text.substr(0, text.find_last_not_of(' ') + 1).c_str());
  }
}

int runRows(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "quotes", "expand"}, {"json", "show-closed", "no-group"});
  if (!args.ok()) return failInput(args.error());
  // rows takes no positional words at all.
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  if (!args.has("node")) return failInput("rows needs --node ID");
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  // nullptr: there is no fallback node, which matches the --node check above.
  const Node* node = nodeFromArgs(args, store, nullptr);
  if (!node) return kExitBadInput;
  QuoteTable quotes;
  std::string error;
  if (args.has("quotes") && !readQuoteCacheFile(pathFromText(args.value("quotes")), quotes, error)) return failInput(error);

  RowOptions options;
  options.showClosed = args.has("show-closed");
  // Grouping by category is on unless --no-group is given.
  options.groupByCategory = !args.has("no-group");
  // --expand may be repeated; each symbol given has its lots listed under its holding.
  for (const std::string& symbol : args.values("expand")) options.expanded.insert(symbol);
  const std::vector<ListRow> rows = buildRows(store, *node, quotes, options);
  // The mode follows the node's tree rather than its kind, so a group inside the watchlist tree
  // also gets the watchlist columns.
  const ListMode mode = inWatchlistTree(store, *node) ? ListMode::watchlist : ListMode::portfolio;

  if (args.has("json")) {
    nlohmann::json list = nlohmann::json::array();
    for (const ListRow& row : rows) {
      nlohmann::json item = listRowJson(row);
      // Appends one text per column of the mode, in column order, to whatever listRowJson
      // produced. If that object has no "cells" key yet, nlohmann turns the null entry into an
      // array on the first push_back.
      for (size_t c = 0; c < listColumns(mode).size(); ++c) item["cells"].push_back(cellText(row, mode, static_cast<int>(c)));
      list.push_back(std::move(item));
    }
    printJson(list);
  } else {
    printList(rows, mode);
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
          "Prints the list's columns with the texts the list shows; --json prints an array of rows, each\n"
          "with its numbers and its \"cells\" as the list shows them. Exit status 1 for an unreadable\n"
          "file or unknown node.\n",
          runRows};
}

}  // namespace pv::cli
