/*
 * Runs the actions subcommand. It loads a portfolio file and picks a portfolio or group node. It
 * gathers the symbols that node trades, along with their dividend and split events. It then hands
 * those to checkCorporateActions, which returns proposals and questions. Events come first from
 * saved replies named with --reply; the remaining symbols come from the chart cache (--offline) or
 * through the chart loader, which waits up to 60 seconds. Symbols with no usable series are
 * reported as withoutData, and the output is either text lines or one JSON object.
 */
#include "accounting/corporate_actions.h"
#include "accounting/node_traits.h"
#include "chart/chart_file.h"
#include "chart/chart_tables.h"
#include "cli/cli_chart_load.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"
#include "model/text_utils.h"
#include "reports/perf_view.h"
#include "reports/performance.h"
#include "reports/price_history.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace pv::cli {
namespace {

// As long as the window waits for its histories.
constexpr std::chrono::seconds kPatience{60};

// bySymbol is keyed by the symbol as the portfolio holds it; withoutData lists symbols whose
// events could not be had, sorted before use.
struct EventData {
  std::map<std::string, ActionEvents> bySymbol;
  std::vector<std::string> withoutData;
};

// "SYMBOL=FILE" pairs; false (with a message printed) when one is malformed.
bool replyFiles(const CliArgs& args, std::map<std::string, std::string>& out) {
  // A later pair for the same symbol replaces an earlier one, since out[symbol] is assigned.
  for (const std::string& pair : args.values("reply")) {
    const size_t eq = pair.find('=');
    const std::string symbol = eq == std::string::npos ? std::string() : normalizeSymbol(pair.substr(0, eq));
    // A missing '=' leaves the symbol empty, so "AAPL", "=file" and "AAPL=" all fail here.
    if (symbol.empty() || eq + 1 >= pair.size()) {
      failInput("--reply needs SYMBOL=FILE, not '" + pair + "'");
      return false;
    }
    out[symbol] = pair.substr(eq + 1);
  }
  return true;
}

// Saved replies first; the other symbols from the chart cache (offline) or through the loader.
EventData fetchEvents(const std::vector<std::string>& symbols, const std::map<std::string, std::string>& replies,
                      int range, bool offline) {
  EventData out;
  std::vector<std::string> requested;
  for (const std::string& symbol : symbols) {
    const auto reply = replies.find(symbol);
    if (reply == replies.end()) {
      // Chart requests use "-" in place of ".", e.g. "BRK.B" is asked as "BRK-B";
      // symbolFromChartSymbol turns the answer's symbol back before it is stored.
      requested.push_back(replaceAll(symbol, ".", "-"));
      continue;
    }
    QuoteSeries series;
    bool fromCache = false;
    const Status read = readChartFile(pathFromText(reply->second), unixNow(), series, fromCache);
    if (read.ok())
      out.bySymbol[symbol] = actionEventsFromSeries(series);
    else {
      std::cerr << "pennyvale-cli: " << reply->second << ": " << read.text << "\n";
      out.withoutData.push_back(symbol);
    }
  }
  std::vector<ChartResult> results;
  if (offline)
    for (const std::string& s : requested) results.push_back(cachedChart(s, kDefaultInterval, range));
  else if (!requested.empty())
    results = loadCharts(requested, kDefaultInterval, range, false, kPatience);
  for (const ChartResult& result : results) {
    const std::string symbol = symbolFromChartSymbol(result.symbol);
    // Any series counts, even one that arrives with an error beside it.
    if (result.series)
      out.bySymbol[symbol] = actionEventsFromSeries(*result.series);
    else
      out.withoutData.push_back(symbol);
  }
  // Sorting keeps the list's order the same whichever path, reply or chart, lost each symbol.
  std::sort(out.withoutData.begin(), out.withoutData.end());
  return out;
}

// Any type other than split prints as "dividend".
const char* typeKey(TransactionType type) { return type == TransactionType::split ? "split" : "dividend"; }

nlohmann::json proposalJson(const ActionProposal& p) {
  const bool split = p.transaction.type == TransactionType::split;
  // A split carries its ratio and null amounts; any other type carries amountPerShare and amount,
  // with a null ratio.
  return {{"portfolio", p.portfolio},
          {"symbol", p.transaction.symbol},
          {"type", typeKey(p.transaction.type)},
          {"date", formatDate(p.transaction.date)},
          {"ratio", split ? nlohmann::json(p.transaction.ratio) : nlohmann::json()},
          {"amountPerShare", split ? nlohmann::json() : nlohmann::json(p.amountPerShare)},
          {"shares", p.sharesHeld},
          {"amount", split ? nlohmann::json() : nlohmann::json(p.transaction.amount)},
          {"reason", p.reason}};
}

void printText(const ActionCheck& check, const std::vector<std::string>& withoutData) {
  for (const ActionProposal& p : check.proposals)
    std::cout << p.portfolio << "  " << p.transaction.symbol << "  " << typeKey(p.transaction.type) << "  "
              << formatDate(p.transaction.date) << "  " << p.reason << "\n";
  for (const ActionQuestion& q : check.questions)
    std::cout << q.portfolio << "  " << q.symbol << "  question (transaction " << q.txnId << ")  " << q.reason << "\n";
  if (check.proposals.empty() && check.questions.empty()) std::cout << "No missing splits or dividends found.\n";
  for (const std::string& symbol : withoutData) std::cout << "No chart data for " << symbol << ".\n";
}

int runActions(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "reply"}, {"offline", "json"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  std::map<std::string, std::string> replies;
  if (!replyFiles(args, replies)) return kExitBadInput;
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  // Without --node, the whole portfolios tree is checked.
  const Node* node = nodeFromArgs(args, store, &store.portfolios());
  if (!node) return kExitBadInput;
  if (inWatchlistTree(store, *node)) return failInput("--node must name a portfolio or a group");

  const std::vector<std::string> symbols = actionSymbols(*node);
  const DayNumber first = firstTransactionDay(*node);
  // The history reaches back to the first transaction. A first day after today gives 0 days, and a
  // node with no transactions (first == 0) also gives 0. For example, a first trade 400 days ago
  // asks historyLoaderRange(400).
  const int range = historyLoaderRange(first == 0 ? 0 : std::max(todayDate(), first) - first);
  const EventData data = fetchEvents(symbols, replies, range, args.has("offline"));
  const ActionCheck check = checkCorporateActions(*node, data.bySymbol);
  if (!args.has("json")) {
    printText(check, data.withoutData);
    return kExitOk;
  }
  // Both arrays are always present, empty rather than null, when nothing is found.
  nlohmann::json proposals = nlohmann::json::array();
  for (const ActionProposal& p : check.proposals) proposals.push_back(proposalJson(p));
  nlohmann::json questions = nlohmann::json::array();
  for (const ActionQuestion& q : check.questions)
    questions.push_back({{"portfolio", q.portfolio}, {"symbol", q.symbol}, {"txn", q.txnId}, {"reason", q.reason}});
  printJson({{"proposals", proposals}, {"questions", questions}, {"withoutData", data.withoutData}});
  return kExitOk;
}

}  // namespace

CliCommand actionsCommand() {
  return {"actions", "find splits and dividends the chart data has and the portfolios miss",
          "Usage: pennyvale-cli actions [--file PATH] [--node ID] [--reply SYMBOL=FILE ...] [--offline] [--json]\n\n"
          "Holds each symbol's splits and dividends from its daily chart data against the transactions\n"
          "of the portfolios under the node (default: the portfolios root) and proposes what is\n"
          "missing: a split held through with no split of that ratio within 5 days, a dividend\n"
          "ex-date held through with no dividend, reinvestment or distribution in the 45 days after\n"
          "it (shares held x the amount per share, an estimate dated the ex-date). Every proposal is\n"
          "counted as accepted for the ones after it. A recorded split the data does not confirm is a\n"
          "question. --reply reads a saved chart reply for a symbol instead of the network; --offline\n"
          "reads the chart cache alone. Spin-offs, mergers and symbol changes are not checked.\n"
          "Symbols without chart data are listed under withoutData. Exit status 1 for bad input.\n",
          runActions};
}

}  // namespace pv::cli
