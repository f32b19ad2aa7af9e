/*
 * Runs the indicators command. runIndicators builds parameters from the factory defaults plus each
 * --param, brings them within bounds with normalize, and narrows the set with --only. It then
 * reads a price history from a saved chart reply or cache file and computes the indicators over
 * it. It prints either the last value of every line or, with --json, every value. All parameter
 * parsing and normalize finish before computeIndicators runs.
 */
#include "chart/chart_file.h"
#include "chart/indicator_json.h"
#include "chart/indicator_options.h"
#include "chart/indicator_results.h"
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "model/day_number.h"
#include "model/path_text.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace pv::cli {
namespace {

// The last value of each line: enough to see at a glance what the chart would end on.
void printLastValues(const IndicatorResults& results) {
  std::printf("%zu bars\n", results.barCount());
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    const IndicatorResult* result = results.result(id);
    // Indicator ids are walked by index; ids with no result are skipped.
    if (!result) continue;
    const auto names = indicatorLineNames(id);
    // Stops at the shorter of the computed lines and the names list, so a line without a name is
    // not printed.
    for (std::size_t line = 0; line < result->lines.size() && line < names.size(); ++line) {
      // An empty line counts as NaN. Non-finite values print as "-", and finite ones print with up
      // to 10 significant digits.
      const double last = result->lines[line].empty() ? NAN : result->lines[line].back();
      const std::string key(indicatorKey(id)), name(names[line]);
      if (std::isfinite(last)) std::printf("%-16s %-10s %.10g\n", key.c_str(), name.c_str(), last);
      else std::printf("%-16s %-10s -\n", key.c_str(), name.c_str());
    }
  }
}

int runIndicators(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "param", "only"}, {"json"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  if (!args.has("file")) return failInput("indicators needs --file REPLY.json|CACHE.csv");

  IndicatorParams params = IndicatorParams::factory();
  for (const std::string& param : args.values("param"))
    if (const Status parsed = parseIndicatorParam(param, params); !parsed.ok()) return failInput(parsed.text);
  params.normalize();
  // Every indicator bit is set unless --only narrows the mask.
  std::uint64_t enabled = kAllIndicators;
  if (args.has("only"))
    if (const Status parsed = parseIndicatorList(args.value("only"), enabled); !parsed.ok()) return failInput(parsed.text);

  auto series = std::make_shared<QuoteSeries>();
  bool fromCache = false;
  const Status read = readChartFile(pathFromText(args.value("file")), unixNow(), *series, fromCache);
  // An unreadable or malformed file is the caller's error. Any other failure, such as a reply
  // without prices, exits with the service-failure status and the text on stderr.
  if (read.kind == StatusKind::badInput || read.kind == StatusKind::ioError) return failInput(read.text);
  if (!read.ok()) {
    std::cerr << "pennyvale-cli: " << read.text << "\n";
    return kExitServiceFailure;
  }
  IndicatorResults results;
  results.computeIndicators(std::move(series), enabled, params);
  if (args.has("json")) std::cout << indicatorResultsJson(results) << "\n";
  else printLastValues(results);
  return kExitOk;
}

}  // namespace

CliCommand indicatorsCommand() {
  return {"indicators", "compute the chart's indicators over a saved price history",
          "Usage: pennyvale-cli indicators --file REPLY.json|CACHE.csv [--param KEY=VALUE ...]\n"
          "                               [--only KEY,...] [--json]\n\n"
          "Reads a saved reply of the chart service or a chart cache file, as `chart --file` does,\n"
          "and computes the indicators with the chart's default parameters over every bar.\n"
          "--param sets a parameter by its stored key and value (integers; the real parameters in\n"
          "their x100 / x1000 forms, e.g. BbMultX100=250); values are brought within their bounds.\n"
          "--only names the indicators to compute (e.g. Sma1,Bollinger,Psar); default all 32.\n"
          "Prints the last value of each line, or with --json every value:\n"
          "{\"bars\": N, \"indicators\": {KEY: {LINE: [number or null, ...]}}}.\n"
          "Exit status 1 for bad input, 2 when the reply carries no prices.\n",
          runIndicators};
}

}  // namespace pv::cli
