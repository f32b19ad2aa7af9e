/*
 * Runs the performance command. runPerformance checks the period and benchmark, loads the
 * portfolio file and picks a node, replacing a watchlist node with the portfolios root. It returns
 * early when the node has no transactions. Otherwise fetchHistories gets daily closes for the
 * node's symbols and the benchmark, from the chart loader or, with --offline, from the cache
 * alone. computePerformance then values the node from its first transaction day to today. The
 * period only chooses a base index into those points, and the returns, benchmark growth, summary
 * and status are all measured from it.
 */
#include "accounting/node_traits.h"
#include "chart/chart_tables.h"
#include "cli/cli_chart_load.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "model/number_format.h"
#include "model/text_utils.h"
#include "reports/money_weighted_return.h"
#include "reports/perf_view.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace pv::cli {
namespace {

// As long as the window waits for its histories.
constexpr std::chrono::seconds kPatience{60};

// fetchHistories sorts the chart replies into this: usable series per node symbol, the benchmark's
// points, and which requests came back empty.
struct Histories {
  PriceHistories node;  // symbols with data only
  std::vector<PricePoint> benchmark;
  std::vector<std::string> failed;  // the node's symbols that brought no data
  bool benchmarkFailed = false;
};

Histories fetchHistories(const std::vector<std::string>& symbols, const std::string& benchmark, int range,
                         bool offline) {
  std::vector<std::string> requested;
  // Requests use "-" where a stored symbol has ".", so A.B is asked for as A-B. Replies are mapped
  // back through symbolFromChartSymbol before matching.
  for (const std::string& s : symbols) requested.push_back(replaceAll(s, ".", "-"));
  // The benchmark is requested once, and only when the node does not already hold it.
  if (!benchmark.empty() && std::find(symbols.begin(), symbols.end(), benchmark) == symbols.end())
    requested.push_back(replaceAll(benchmark, ".", "-"));
  std::vector<ChartResult> results;
  if (offline)
    for (const std::string& s : requested) results.push_back(cachedChart(s, kDefaultInterval, range));
  else
    results = loadCharts(requested, kDefaultInterval, range, false, kPatience);

  Histories out;
  // Starts as failed whenever a benchmark is named, so a benchmark missing from the replies still
  // counts as failed; only a reply with points clears it.
  out.benchmarkFailed = !benchmark.empty();
  for (const ChartResult& result : results) {
    const std::string symbol = symbolFromChartSymbol(result.symbol);
    std::vector<PricePoint> points;
    if (result.series) points = pricePointsFromSeries(*result.series);
    // A symbol that is both benchmark and holding feeds both outputs, so this branch does not
    // continue.
    if (symbol == benchmark) {
      out.benchmarkFailed = points.empty();
      out.benchmark = points;
    }
    // Replies for symbols outside the node, meaning the benchmark alone, stop here.
    if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) continue;
    if (points.empty())
      out.failed.push_back(symbol);
    else
      out.node[symbol] = std::move(points);
  }
  return out;
}

// Emits points from base onward, so the first entry is the period's start day.
nlohmann::json pointsJson(const std::vector<PerfPoint>& points, size_t base) {
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = base; i < points.size(); ++i) {
    const PerfPoint& p = points[i];
    list.push_back({{"day", formatDate(p.day)},
                    {"value", p.value},
                    {"netInvested", p.netInvested},
                    {"income", p.income},
                    {"twr", p.twr},
                    {"hasHoldings", p.hasHoldings}});
  }
  return list;
}

nlohmann::json benchmarkJson(const std::string& symbol, const std::vector<PerfPoint>& points, size_t base,
                             const std::vector<std::optional<double>>& growth) {
  // Without a benchmark the key is null. growth is indexed from base, so growth[i] belongs to
  // points[base + i], and days with no growth value are skipped.
  if (symbol.empty()) return nullptr;
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < growth.size(); ++i)
    if (growth[i]) list.push_back({{"day", formatDate(points[base + i].day)}, {"growth", *growth[i]}});
  return {{"symbol", symbol}, {"growth", list}};
}

// The window's opening message when there is nothing to show.
void printEmpty(const std::string& message, bool json) {
  if (json)
    printJson({{"points", nlohmann::json::array()}, {"summary", ""}, {"status", message}});
  else
    std::cout << message << "\n";
}

int runPerformance(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "period", "benchmark"}, {"offline", "json"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  const auto period = perfPeriodFromCode(args.value("period", "All"));
  if (!period) return failInput("--period must be 1M, 3M, 6M, YTD, 1Y, 3Y, 5Y, 10Y or All");
  const std::string benchmark = args.has("benchmark") ? normalizeSymbol(args.value("benchmark")) : std::string();
  if (args.has("benchmark") && benchmark.empty())
    return failInput("'" + args.value("benchmark") + "' is not a valid symbol");
  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  const Node* node = nodeFromArgs(args, store, &store.portfolios());
  if (!node) return kExitBadInput;
  if (inWatchlistTree(store, *node)) node = &store.portfolios();
  const bool json = args.has("json");

  const DayNumber first = firstTransactionDay(*node);
  // Day 0 from firstTransactionDay means the node has no transactions.
  if (first == 0) {
    printEmpty("No transactions yet: add some (Buy, Import) to see the portfolio's value over time.", json);
    return kExitOk;
  }
  // today is held at or after the first transaction, so a future-dated first transaction gives a
  // span of zero days, never a negative one.
  const DayNumber today = std::max(todayDate(), first);
  const Histories histories =
      fetchHistories(performanceSymbols(*node), benchmark, historyLoaderRange(today - first), args.has("offline"));
  const PerfResult result = computePerformance(*node, histories.node, first, today);

  const size_t base = basePointIndex(result.points, periodStart(*period, result.points));
  const auto growth = benchmarkGrowth(result.points, base, histories.benchmark);
  // The benchmark return is the growth on the last point; it is none when growth is empty or that
  // last day has no value.
  const std::optional<double> benchmarkReturn = growth.empty() ? std::nullopt : growth.back();
  const int skipped = skippedDays(result.points, base);
  // Symbols that brought no data and symbols computePerformance valued without history are both
  // reported.
  std::vector<std::string> withoutHistory = histories.failed;
  withoutHistory.insert(withoutHistory.end(), result.withoutHistory.begin(), result.withoutHistory.end());
  const std::string status = perfStatusText(withoutHistory, benchmark, histories.benchmarkFailed, skipped);
  const std::string summary = perfSummaryText(result.points, base, benchmark, benchmarkReturn);
  const auto mwr = moneyWeightedReturn(result.points, base);

  if (!json) {
    std::cout << summary << "\n";
    if (mwr)
      std::cout << "Money-weighted return " << formatSignedPercent(mwr->percent) << (mwr->annualised ? " a year" : "")
                << "\n";
    if (!status.empty()) std::cout << status << "\n";
    return kExitOk;
  }
  // The set removes duplicates and sorts the names, since a symbol can appear in both lists.
  std::set<std::string> missing(withoutHistory.begin(), withoutHistory.end());
  printJson({{"node", node->name},
             {"period", perfPeriodText(*period)},
             {"points", pointsJson(result.points, base)},
             {"benchmark", benchmarkJson(benchmark, result.points, base, growth)},
             {"timeWeightedReturn", timeWeightedReturn(result.points, base)},
             {"moneyWeightedReturn",
              mwr ? nlohmann::json{{"percent", mwr->percent}, {"annualised", mwr->annualised}} : nlohmann::json()},
             {"skippedDays", skipped},
             {"withoutHistory", missing},
             {"benchmarkFailed", histories.benchmarkFailed},
             {"summary", summary},
             {"status", status}});
  return kExitOk;
}

}  // namespace

CliCommand performanceCommand() {
  return {"performance", "value a node day by day and chain its time-weighted return",
          "Usage: pennyvale-cli performance [--file PATH] [--node ID] [--period 1M|3M|6M|YTD|1Y|3Y|5Y|10Y|All]\n"
          "                                 [--benchmark SYMBOL] [--offline] [--json]\n\n"
          "Rebuilds the daily history of a node (default: the portfolios root) from its transactions\n"
          "and daily closes got through the chart loader, as the Performance window does: value, net\n"
          "invested, income and the time-weighted return per day from the period's start (default All),\n"
          "the benchmark's growth, the money-weighted return (per year only for a year or more), the\n"
          "days the time-weighted chain left out, and the summary and status texts. --offline reads the\n"
          "chart cache alone. A symbol without history is valued at its last transaction price and\n"
          "named in the status. Hosts come from PENNYVALE_SERVICES, extra trusted certificates from\n"
          "PENNYVALE_CA_BUNDLE, the cache below PENNYVALE_DATA_DIR when set. Exit status 1 for bad input.\n",
          runPerformance};
}

}  // namespace pv::cli
