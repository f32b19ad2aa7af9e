/*
 * Runs the chart subcommand. It either reads a saved chart-service reply or cache file given with
 * --file, or it checks one symbol, interval and range. A checked symbol is then loaded from the
 * cache alone (--offline) or through the chart loader as a priority request. Both paths build a
 * ChartResult and pass it to report. report prints text or JSON and sets the exit status from
 * whether current data was had.
 */
#include <charconv>
#include <cstdio>
#include <chrono>
#include <iostream>

#include "chart/chart_cache.h"
#include "chart/chart_file.h"
#include "chart/chart_loader.h"
#include "chart/chart_tables.h"
#include "chart/loader_clock.h"
#include "model/series_offsets.h"
#include "cli/cli_args.h"
#include "cli/cli_chart_load.h"
#include "cli/cli_command.h"
#include "cli/cli_json.h"
#include "model/day_number.h"
#include "model/text_utils.h"
#include "model/path_text.h"

namespace pv::cli {
namespace {

// The loader answers every request itself, after its own retries and time-outs.
constexpr std::chrono::seconds kNoDeadline = std::chrono::hours(24);

// The shortest text that reads back to the same double.
std::string priceText(double value) {
  // Without a format argument, to_chars writes the shortest round-trip form, which fits well
  // within 32 characters.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// "YYYY-MM-DD HH:MM" at the exchange.
std::string exchangeTimeText(const QuoteSeries& series, std::int64_t t) {
  const ExchangeClock at = exchangeClock(series, t);
  // Room for "HH:MM" and its terminator; snprintf truncates rather than overflows if a field is
  // wider.
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", at.hour, at.minute);
  return formatDate(at.date) + " " + clock;
}

nlohmann::json resultJson(const ChartResult& result) {
  // A result without a series still prints every key, with empty arrays and default values.
  static const QuoteSeries none;
  const QuoteSeries& s = result.series ? *result.series : none;
  nlohmann::json bars = nlohmann::json::array();
  for (const Bar& b : s.bars)
    bars.push_back({{"t", b.time}, {"o", b.open}, {"h", b.high}, {"l", b.low}, {"c", b.close}, {"ac", b.adjClose},
                    {"v", b.volume}});
  nlohmann::json dividends = nlohmann::json::array();
  for (const DividendEvent& d : s.dividends) dividends.push_back({{"t", d.date}, {"amount", d.amount}});
  nlohmann::json splits = nlohmann::json::array();
  for (const SplitEvent& split : s.splits)
    splits.push_back({{"t", split.date}, {"num", split.numerator}, {"den", split.denominator}});
  // The requested symbol stands in when the series carries none, e.g. for an error result.
  return {{"symbol", s.symbol.empty() ? result.symbol : s.symbol},
          {"name", s.name},
          {"currency", s.currency},
          {"exchange", s.exchange},
          {"interval", s.interval},
          {"gmtoffset", s.gmtoffset},
          {"last", s.last},
          {"lastTime", s.lastTime},
          {"prevClose", s.prevClose},
          {"fetched", s.fetched},
          {"source", s.source},
          {"fromCache", result.fromCache},
          {"failed", result.failed},
          {"error", result.error},
          {"bars", bars},
          {"dividends", dividends},
          {"splits", splits}};
}

void printText(const ChartResult& result) {
  // An error beside a series means the series is shown from the cache; with no series, only the
  // error prints.
  if (!result.error.empty()) std::cout << (result.series ? "Shown from the cache: " : "") << result.error << "\n";
  if (!result.series) return;
  const QuoteSeries& s = *result.series;
  std::cout << s.symbol << "  " << s.name << "  " << s.exchange << "  " << s.currency << "  interval " << s.interval
            << (result.fromCache ? "  (from the cache)" : "") << "\n"
            << "Last " << priceText(s.last) << "  previous close " << priceText(s.prevClose) << "  bars "
            << s.bars.size() << "  dividends " << s.dividends.size() << "  splits " << s.splits.size() << "\n";
  for (const Bar& b : s.bars)
    std::cout << exchangeTimeText(s, b.time) << '\t' << priceText(b.open) << '\t' << priceText(b.high) << '\t'
              << priceText(b.low) << '\t' << priceText(b.close) << '\t' << priceText(b.adjClose) << '\t' << b.volume
              << "\n";
}

int report(const ChartResult& result, bool json) {
  if (json)
    printJson(resultJson(result));
  else
    printText(result);
  // Exit status 2 whenever there is no data or the load failed, even after a cached series was
  // printed.
  return result.hasData && !result.failed ? kExitOk : kExitServiceFailure;
}

int chartFromFile(const std::string& path, bool json) {
  ChartResult result;
  auto series = std::make_shared<QuoteSeries>();
  const Status read = readChartFile(pathFromText(path), unixNow(), *series, result.fromCache);
  // Unreadable or malformed input is exit 1. Other statuses carry on: their text becomes the
  // result's error, and data counts only on success.
  if (read.kind == StatusKind::badInput || read.kind == StatusKind::ioError) return failInput(read.text);
  result.error = read.text;
  result.hasData = read.ok();
  if (result.hasData) result.series = std::move(series);
  return report(result, json);
}

bool isUsableSymbol(const std::string& symbol) {
  // Accepts 1 to 32 bytes with no space, control character or DEL.
  if (symbol.empty() || symbol.size() > 32) return false;
  for (const char c : symbol)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

int runChart(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"interval", "range", "file"}, {"offline", "json"});
  if (!args.ok()) return failInput(args.error());
  const bool json = args.has("json");
  if (args.has("file")) {
    // --file excludes both a symbol and --offline.
    if (!args.positionals().empty() || args.has("offline")) return failInput("--file takes no symbol and no --offline");
    return chartFromFile(args.value("file"), json);
  }
  if (args.positionals().size() != 1) return failInput("name one symbol");
  // " aapl " becomes "AAPL"; the error message quotes the argument as typed.
  const std::string symbol = upperAscii(trimView(args.positionals()[0]));
  if (!isUsableSymbol(symbol)) return failInput("'" + args.positionals()[0] + "' is not a valid symbol");
  // The defaults are D and 1Y; a negative result means the short name is not known.
  const int interval = intervalFromShortName(args.value("interval", "D"));
  if (interval < 0) return failInput("--interval must be 1m, 5m, 15m, 30m, 1h, D, W or M");
  const int range = rangeFromShortName(args.value("range", "1Y"));
  if (range < 0) return failInput("--range must be 1D, 5D, 1M, 3M, 6M, YTD, 1Y, 3Y, 5Y, 10Y or All");
  const ChartResult result = args.has("offline") ? cachedChart(symbol, interval, range)
                                                : loadCharts({symbol}, interval, range, true, kNoDeadline).front();
  return report(result, json);
}

}  // namespace

CliCommand chartCommand() {
  return {"chart", "load a symbol's price history as the chart does",
          "Usage: pennyvale-cli chart SYMBOL [--interval 1m|5m|15m|30m|1h|D|W|M]\n"
          "                          [--range 1D|5D|1M|3M|6M|YTD|1Y|3Y|5Y|10Y|All] [--offline] [--json]\n"
          "       pennyvale-cli chart --file REPLY [--json]\n\n"
          "Loads the bars, dividends and splits of a symbol the way the chart does: from the chart\n"
          "cache when it is fresh, else from the chart service (default interval D, range 1Y).\n"
          "--offline answers from the cache alone. --file reads a saved reply of the chart service\n"
          "or a chart cache file, without the network. Prints the series, or with --json one object.\n"
          "Hosts come from PENNYVALE_SERVICES (ChartHost1=host[:port],ChartHost2=...), extra trusted\n"
          "certificates from PENNYVALE_CA_BUNDLE, the cache below PENNYVALE_DATA_DIR when set.\n"
          "Exit status 1 for bad input, 2 when no current data could be had.\n",
          runChart};
}

}  // namespace pv::cli
