/*
 * Runs the import command. runImport parses the arguments, opens FILE with the reader
 * importKindForPath picks, and lets applyOptions override the layout, date order and decimal
 * comma. It then converts the file into an ImportResult of proposed rows. The options must be
 * applied before convertImport, which reads the layout they change. Without --into the result is
 * only shown, as a fixed-width table through printTable and printRow or as one JSON object through
 * resultJson, rowJson and transactionJson. With --into, commitInto adds the result to a portfolio
 * in the portfolio file, saves it, and lists what the commit added.
 */
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/cli_json.h"
#include "import/held_shares.h"
#include "import/import_commit.h"
#include "import/import_file.h"
#include "import/layout_overrides.h"
#include "model/app_paths.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/path_text.h"
#include "model/record_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iostream>

namespace pv::cli {
namespace {

using nlohmann::json;

// The members of a transaction under the keys and omissions of the portfolio file.
json transactionJson(const Transaction& t) {
  json out = json::object();
  const auto amount = [&](const char* key, double value) {
    // Amounts within 1e-9 of zero are left out rather than written as 0, so a buy with no fees
    // carries no "fees" key at all.
    if (std::fabs(value) >= 1e-9) out[key] = value;
  };
  amount("amount", t.amount);
  // A zero basisDate counts as none and is omitted, but date is written unconditionally, even when
  // zero.
  if (t.basisDate != 0) out["basisDate"] = formatDate(t.basisDate);
  out["date"] = formatDate(t.date);
  // dist is written only for distributions and ratio only for splits, whatever those fields hold
  // on other types.
  if (t.type == TransactionType::distribution) out["dist"] = distributionKey(t.dist);
  amount("fees", t.fees);
  // An id of 0 is left out, so rows not yet stored have no "id" key.
  if (t.id != 0) out["id"] = t.id;
  if (!t.note.empty()) out["note"] = t.note;
  amount("price", t.price);
  if (t.type == TransactionType::split) out["ratio"] = t.ratio;
  amount("shares", t.shares);
  if (!t.source.empty()) out["source"] = t.source;
  if (!t.symbol.empty()) out["symbol"] = t.symbol;
  out["type"] = transactionTypeKey(t.type);
  return out;
}

// The row's transaction as the commit would store it, with the review's facts beside it.
json rowJson(const ImportRow& row, const std::string& source) {
  json out = transactionJson(row.transaction);
  // A non-empty result-wide source replaces the transaction's own source; an empty one leaves
  // whatever transactionJson wrote.
  if (!source.empty()) out["source"] = source;
  // The review facts (account, checked, CUSIP, note, file text, line, name) are written even when
  // empty, unlike the omitted transaction keys; only splitSharesAdded is dropped at zero.
  out["account"] = row.account.str();
  out["checked"] = row.checked;
  out["cusip"] = row.cusip.str();
  out["importNote"] = row.importNote;
  out["inFile"] = row.inFile.str();
  out["line"] = row.line;
  out["securityName"] = row.securityName.str();
  if (row.splitSharesAdded != 0) out["splitSharesAdded"] = row.splitSharesAdded;
  return out;
}

// Describes the layout in force after the options. dateOrder goes out as the enum's integer, the
// same 0, 1 or 2 that --dates takes, and a zero asOfDate goes out as null.
json layoutJson(const ImportLayout& layout) {
  json roles = json::array();
  for (ColumnRole role : layout.columnRoles) roles.push_back(columnRoleLabel(role));
  return {{"name", layout.name},
          {"holdsPositions", layout.holdsPositions},
          {"headerLine", layout.headerLine},
          {"firstDataRow", layout.firstDataRow},
          {"columnRoles", roles},
          {"dateOrder", static_cast<int>(layout.dateOrder)},
          {"decimalComma", layout.decimalComma},
          {"skipMoneyMarket", layout.skipMoneyMarket},
          {"asOfDate", layout.asOfDate != 0 ? json(formatDate(layout.asOfDate)) : json(nullptr)}};
}

// layout is filled only for CSV files and is null for every other kind. Each row is given the
// result's transactionSource.
json resultJson(const ImportFile& file, const ImportResult& result) {
  json rows = json::array();
  for (const ImportRow& row : result.rows) rows.push_back(rowJson(row, result.transactionSource));
  return {{"kind", importKindName(file.kind)},
          {"source", result.source},
          {"holdsPositions", result.holdsPositions},
          {"layout", file.kind == ImportKind::csv ? layoutJson(file.layout) : json(nullptr)},
          {"accounts", result.accounts},
          {"names", result.names},
          {"rows", rows},
          {"messages", result.messages}};
}

// Amount column: a split with a positive ratio shows the ratio through formatTrimmed with 6
// digits, followed by " : 1". Otherwise a nonzero amount shows as money; anything else is blank.
std::string amountText(const Transaction& t) {
  if (t.type == TransactionType::split && t.ratio > 0) return formatTrimmed(t.ratio, 6) + " : 1";
  if (std::fabs(t.amount) >= 1e-9) return formatMoney(t.amount);
  return {};
}

void printRow(const ImportRow& row) {
  const Transaction& t = row.transaction;
  // The import's own note wins over the transaction's note whenever it is non-empty.
  std::string note = row.importNote.empty() ? t.note : row.importNote;
  // Precision in the format truncates long text (type to 22, symbol to 8, account to 12
  // characters), so rows keep the header's widths. Zero or negative shares, price and fees print
  // blank.
  std::printf("%5d %-10s %-3s %-22.22s %-8.8s %12s %10s %8s %12s  %-12.12s %s\n", row.line, formatDate(t.date).c_str(),
              row.checked ? "[x]" : "[ ]", transactionTypeDisplay(t).c_str(), t.symbol.c_str(),
              t.shares > 0 ? formatShares(t.shares).c_str() : "", t.price > 0 ? formatPrice(t.price).c_str() : "",
              t.fees > 0 ? formatMoney(t.fees).c_str() : "", amountText(t).c_str(), row.account.c_str(), note.c_str());
}

void printTable(const ImportFile& file, const ImportResult& result) {
  std::printf("Source: %s\n", result.source.c_str());
  if (file.kind == ImportKind::csv) {
    const ImportLayout& l = file.layout;
    // headerLine is held zero-based and printed one-based, so a header on the file's first line
    // prints as 1.
    std::printf("Layout: %s; header line %d; %s; dates %s%s\n", l.name.c_str(), l.headerLine + 1,
                std::string(fileHasLabel(l.holdsPositions)).c_str(), std::string(dateOrderLabel(l.dateOrder)).c_str(),
                l.decimalComma ? "; decimal comma" : "");
  }
  std::printf("%5s %-10s %-3s %-22s %-8s %12s %10s %8s %12s  %-12s %s\n", "Line", "Date", "", "Type", "Symbol",
              "Shares", "Price", "Fees", "Amount", "Account", "Note");
  for (const ImportRow& row : result.rows) printRow(row);
  std::printf("%zu rows, %d checked.\n", result.rows.size(), result.checkedCount());
  for (const std::string& message : result.messages) std::printf("%s\n", message.c_str());
}

// Applies --layout, --dates and --decimal-comma as the review's choosers would.
bool applyOptions(const CliArgs& args, ImportFile& file, std::string& error) {
  if (args.has("layout")) {
    const std::string name = args.value("layout");
    const auto& names = layoutNames();
    // The name is checked for every kind of file, so an unknown --layout fails even for QIF or
    // OFX, but only a CSV file actually gets the new layout.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      error = "unknown layout '" + name + "'";
      return false;
    }
    if (file.kind == ImportKind::csv) {
      std::string notice;
      file.layout = chooseLayout(file.table, file.layout, name, notice);
      // chooseLayout's notice goes to stderr, which keeps any --json output on stdout a single
      // JSON value.
      if (!notice.empty()) std::cerr << notice << "\n";
    }
  }
  if (args.has("dates")) {
    const std::string order = args.value("dates");
    // Only these three one-character strings pass, so order[0] - '0' below is 0, 1 or 2 and maps
    // directly onto DateOrder.
    if (order != "0" && order != "1" && order != "2") {
      error = "--dates takes 0 (month/day/year), 1 (day/month/year) or 2 (year/month/day)";
      return false;
    }
    // --dates and --decimal-comma are written into file.layout whatever the file's kind.
    file.layout.dateOrder = static_cast<DateOrder>(order[0] - '0');
  }
  // The flag can only switch the decimal comma on; without it the detected setting stays.
  if (args.has("decimal-comma")) file.layout.decimalComma = true;
  return true;
}

int commitInto(const CliArgs& args, const ImportResult& result) {
  char* end = nullptr;
  const std::string idText = args.value("into");
  const long long id = std::strtoll(idText.c_str(), &end, 10);
  // strtoll stops at the first character it cannot read, so "12x" or an empty value fails while
  // "12" passes.
  if (idText.empty() || *end != '\0') return failInput("--into takes a portfolio id");
  // --file overrides the default portfolio file path.
  const std::filesystem::path path = args.has("file") ? pathFromText(args.value("file")) : portfolioFilePath();
  DataStore store;
  const Status loaded = store.load(path);
  if (!loaded.ok()) return failInput(pathText(path) + ": " + loaded.text);
  Node* portfolio = store.findNode(id);
  // The id must name a portfolio node; a node of another kind with that id is refused.
  if (!portfolio || portfolio->kind != NodeKind::portfolio) return failInput("no portfolio with id " + idText);
  // A holdings snapshot is refused only when the portfolio already has transactions and --yes is
  // absent; an empty portfolio takes it without confirmation.
  if (result.holdsPositions && !portfolio->transactions.empty() && !args.has("yes"))
    return failInput(
        "the file is a holdings snapshot: its positions would be added as opening positions on top of what the "
        "portfolio already holds; pass --yes to import anyway");
  // Read before committing: the listing below reports every transaction of the portfolio whose id
  // is at or above this value.
  const std::int64_t firstNewId = store.nextId();
  const CommitCounts counts = commitImport(store, *portfolio, result, "", sharesHeldAt);
  // The store in memory already holds the import when a save fails; the failure is reported with
  // the bad-input status.
  if (const Status saved = store.save(SaveNotice::quiet); !saved.ok())
    return failInput("the portfolio file could not be saved: " + saved.text);
  json added = json::array();
  for (const Transaction& t : portfolio->transactions)
    if (t.id >= firstNewId) added.push_back(transactionJson(t));
  const std::string message = commitMessage(counts, portfolio->name);
  if (args.has("json")) {
    printJson({{"portfolio", portfolio->id},
               {"imported", counts.imported},
               {"duplicates", counts.duplicates},
               {"notImported", counts.notImported},
               {"message", message},
               {"added", added}});
  } else {
    std::cout << message << "\n";
    // An indent of -1 puts each transaction on one line. With the replace handler, invalid UTF-8
    // is substituted rather than throwing.
    for (const json& t : added) std::cout << "  " << t.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  }
  return kExitOk;
}

int runImport(const std::vector<std::string>& raw) {
  // layout, dates, into and file take values; decimal-comma, json and yes are bare flags.
  const CliArgs args(raw, {"layout", "dates", "into", "file"}, {"decimal-comma", "json", "yes"});
  if (!args.ok()) return failInput(args.error());
  if (args.positionals().size() != 1) return failInput("import needs exactly one FILE");
  const std::filesystem::path path = pathFromText(args.positionals().front());
  ImportFile file;
  const Status opened = openImportFile(path, importKindForPath(path), file);
  if (!opened.ok()) return failInput(opened.text);
  std::string error;
  if (!applyOptions(args, file, error)) return failInput(error);
  const ImportResult result = convertImport(file);
  // --into commits and reports the commit instead of printing the proposal; --json then shapes
  // only the commit report.
  if (args.has("into")) return commitInto(args, result);
  if (args.has("json")) printJson(resultJson(file, result));
  else printTable(file, result);
  return kExitOk;
}

}  // namespace

// Pairs the command name, its summary and usage text with runImport as the handler.
CliCommand importCommand() {
  return {"import", "read a broker CSV, QIF or OFX / QFX file into proposed transactions",
          "Usage: pennyvale-cli import FILE [--layout NAME] [--dates 0|1|2] [--decimal-comma] [--json]\n"
          "       pennyvale-cli import FILE [options] --into PORTFOLIO_ID [--file PATH] [--yes] [--json]\n\n"
          "Reads FILE with the reader the program's import uses (.qif as QIF, .ofx and .qfx as OFX / QFX,\n"
          "anything else as CSV with its layout detected) and prints the proposed rows, checked or not,\n"
          "with their notes and the reader's messages. --layout picks a CSV layout by name (one of the\n"
          "eight built-in names or Generic), --dates the date order (0 month/day/year, 1 day/month/year,\n"
          "2 year/month/day) and --decimal-comma reads 1.234,56 numbers.\n\n"
          "With --into the checked rows are added to the portfolio of that id in the portfolio file\n"
          "(default: portfolios.json in the data folder) as the import does: rows already there are\n"
          "skipped, splits given as shares added become ratios, and the file is saved. A holdings\n"
          "snapshot goes into a portfolio that already has transactions only with --yes.\n",
          runImport};
}

}  // namespace pv::cli
