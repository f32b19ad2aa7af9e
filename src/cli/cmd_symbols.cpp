/*
 * Implements the symbols command, which has three subcommands. update downloads the directory
 * files into the data folder, suggest offers directory entries for a typed text, and name looks up
 * a symbol's company name. runSymbols takes the first raw word as the subcommand, parses the rest
 * with only a --json flag, and then dispatches. update is the only path that uses the network and
 * the only one that returns kExitServiceFailure.
 */
#include <chrono>
#include <iomanip>
#include <iostream>

#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/cli_json.h"
#include "model/app_paths.h"
#include "model/day_number.h"
#include "model/settings_store.h"
#include "net/http_client.h"
#include "symbols/directory_download.h"
#include "symbols/directory_files.h"

namespace pv::cli {
namespace {

// As many rows as the suggestion list under a symbol field shows.
constexpr size_t kSuggestionRows = 10;

// Joins the positional words with single spaces, so "suggest apple inc" searches for "apple inc".
// No leading space is added, because the separator is skipped while text is still empty.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

int runUpdate(const CliArgs& args) {
  // update refuses words, but the shared parser still accepts --json, which update then ignores.
  if (!args.positionals().empty()) return failInput("symbols update takes no arguments");
  // No settings store here: the defaults, with PENNYVALE_SERVICES and PENNYVALE_CA_BUNDLE over them.
  startHttpClient(MemorySettingsStore());
  HttpClient& client = httpClient();
  // A configuration problem is printed but does not stop the command; the download is still tried.
  if (!client.configProblem().empty()) std::cerr << "pennyvale-cli: " << client.configProblem() << "\n";
  const DirectoryDownload download = downloadSymbolDirectory(client, dataFolder(), unixNow());
  if (!download.status.ok()) {
    std::cerr << "pennyvale-cli: " << download.status.text << "\n";
    // A separate status from bad input, so a script can tell a failed download from a bad command
    // line.
    return kExitServiceFailure;
  }
  // directory is read only after the status was checked as good.
  std::cout << "Symbol directory updated: " << download.directory->size() << " symbols\n";
  return kExitOk;
}

int runSuggest(const CliArgs& args) {
  const std::string text = joined(args.positionals());
  if (text.empty()) return failInput("symbols suggest needs the typed text");
  // The directory files are loaded from the data folder on every call, and at most kSuggestionRows
  // suggestions come back.
  const auto rows = loadDirectoryFiles(dataFolder())->suggest(text, kSuggestionRows);
  if (args.has("json")) {
    nlohmann::json list = nlohmann::json::array();
    for (const SymbolSuggestion& row : rows)
      list.push_back({{"symbol", row.symbol}, {"name", row.name}, {"etf", row.isEtf}});
    printJson(list);
    return kExitOk;
  }
  for (const SymbolSuggestion& row : rows)
    std::cout << std::left << std::setw(10) << row.symbol << " " << row.name << (row.isEtf ? "  (ETF)" : "") << "\n";
  return kExitOk;
}

int runName(const CliArgs& args) {
  if (args.positionals().size() != 1) return failInput("symbols name takes one symbol");
  const std::string& symbol = args.positionals().front();
  const std::string name = loadDirectoryFiles(dataFolder())->lookupCompanyName(symbol);
  // An empty name is taken to mean the directory lacks the symbol, and it is reported as bad
  // input.
  if (name.empty()) return failInput("the symbol directory has no '" + symbol + "'");
  std::cout << name << "\n";
  return kExitOk;
}

int runSymbols(const std::vector<std::string>& raw) {
  if (raw.empty()) return failInput("name a symbols command: update, suggest or name");
  const std::string command = raw.front();
  // The subcommand word is removed before parsing, so "symbols suggest --json app" parses "--json
  // app". There are no value options at all.
  const CliArgs args(std::vector<std::string>(raw.begin() + 1, raw.end()), {}, {"json"});
  if (!args.ok()) return failInput(args.error());
  // Parse errors are reported before the subcommand's name is even checked.
  if (command == "update") return runUpdate(args);
  if (command == "suggest") return runSuggest(args);
  if (command == "name") return runName(args);
  return failInput("unknown symbols command '" + command + "'");
}

}  // namespace

CliCommand symbolsCommand() {
  return {"symbols", "update the symbol directory, suggest symbols, name a symbol's company",
          "Usage: pennyvale-cli symbols update\n"
          "       pennyvale-cli symbols suggest TEXT... [--json]\n"
          "       pennyvale-cli symbols name SYMBOL\n\n"
          "Works on the listed-symbol files symbols1.txt and symbols2.txt in the data folder\n"
          "(PENNYVALE_DATA_DIR when set). update downloads both from the SymbolsHost service and\n"
          "replaces them only when each lists at least 1000 symbols; exit status 2 when it failed.\n"
          "suggest prints the suggestions for a typed text in the order a symbol field offers them,\n"
          "or with --json a list of {\"symbol\", \"name\", \"etf\"}. name prints the company name.\n"
          "Hosts come from PENNYVALE_SERVICES (Name=host[:port],...), extra trusted certificates\n"
          "from PENNYVALE_CA_BUNDLE.\n",
          runSymbols};
}

}  // namespace pv::cli
