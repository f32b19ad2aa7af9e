/*
 * Runs the quotes command. runQuotes checks the feed choice and normalizes each positional symbol.
 * It starts the HTTP client from an in-memory settings store and fetches one batch with
 * fetchQuotes. The batch prints as a table or one JSON object. The exit status follows the batch
 * status alone, so a batch with a non-ok status fails even when it printed quotes.
 */
#include <iomanip>
#include <iostream>

#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "cli/cli_json.h"
#include "model/number_format.h"
#include "model/settings_store.h"
#include "model/text_utils.h"
#include "net/http_client.h"
#include "net/quote_feed.h"

namespace pv::cli {
namespace {

// Largest batch accepted: more symbols are refused, not split into several requests.
constexpr size_t kBatchSize = 99;

nlohmann::json quoteJson(const Quote& q) {
  return {{"last", q.last},     {"change", q.change},       {"changePercent", q.changePercent},
          {"open", q.open},     {"high", q.high},           {"low", q.low},
          {"volume", q.volume}, {"hasOpen", q.hasOpen},     {"hasHigh", q.hasHigh},
          {"hasLow", q.hasLow}, {"hasVolume", q.hasVolume}, {"time", q.time}};
}

void printTable(const QuoteBatch& batch) {
  const std::string text = quoteStatusText(batch.status, batch.httpStatus);
  if (batch.quotes.empty()) {
    // With no quotes only the status text prints, or a fixed message when the status has no text.
    std::cout << (text.empty() ? "No quotes in the reply" : text) << "\n";
    return;
  }
  // Fields the feed did not send print as "-" instead of a zero.
  const auto optional = [](bool has, double value, std::string (*format)(double)) { return has ? format(value) : "-"; };
  std::cout << std::left << std::setw(10) << "Symbol" << std::right << std::setw(12) << "Last" << std::setw(12)
            << "Change" << std::setw(10) << "Change %" << std::setw(12) << "Open" << std::setw(12) << "High"
            << std::setw(12) << "Low" << std::setw(16) << "Volume"
            << "\n";
  for (const auto& [symbol, q] : batch.quotes.all()) {
    std::cout << std::left << std::setw(10) << symbol << std::right << std::setw(12) << formatPrice(q.last)
              << std::setw(12) << formatSignedMoney(q.change) << std::setw(10) << formatSignedPercent(q.changePercent)
              << std::setw(12) << optional(q.hasOpen, q.open, formatPrice) << std::setw(12)
              << optional(q.hasHigh, q.high, formatPrice) << std::setw(12) << optional(q.hasLow, q.low, formatPrice)
              << std::setw(16) << optional(q.hasVolume, q.volume, formatShares) << "\n";
  }
  // An empty status text is taken as success here, so the quote count prints instead.
  std::cout << (text.empty() ? "Quotes updated (" + std::to_string(batch.quotes.size()) + ")" : text) << "\n";
}

int runQuotes(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"feed"}, {"json"});
  if (!args.ok()) return failInput(args.error());
  const std::string feedText = args.value("feed", "0");
  // Only these three one-character strings pass, so feedText[0] - '0' below is 0, 1 or 2 when cast
  // to QuoteFeed.
  if (feedText != "0" && feedText != "1" && feedText != "2") return failInput("--feed must be 0, 1 or 2");
  std::vector<std::string> symbols;
  for (const std::string& word : args.positionals()) {
    const std::string symbol = normalizeSymbol(word);
    // The first symbol that normalizes to empty stops the command before any request is made.
    if (symbol.empty()) return failInput("'" + word + "' is not a valid symbol");
    symbols.push_back(symbol);
  }
  if (symbols.empty()) return failInput("name at least one symbol");
  if (symbols.size() > kBatchSize) return failInput("at most 99 symbols make one batch");

  // No settings store here: the defaults, with PENNYVALE_SERVICES and PENNYVALE_CA_BUNDLE over them.
  startHttpClient(MemorySettingsStore());
  HttpClient& client = httpClient();
  // A configuration problem only produces a warning; the fetch still runs.
  if (!client.configProblem().empty()) std::cerr << "pennyvale-cli: " << client.configProblem() << "\n";
  const QuoteBatch batch = fetchQuotes(client, static_cast<QuoteFeed>(feedText[0] - '0'), symbols);

  if (args.has("json")) {
    nlohmann::json quotes = nlohmann::json::object();
    for (const auto& [symbol, q] : batch.quotes.all()) quotes[symbol] = quoteJson(q);
    // status is written as the enum's integer, with its text beside it.
    printJson({{"status", static_cast<int>(batch.status)},
               {"statusText", quoteStatusText(batch.status, batch.httpStatus)},
               {"httpStatus", batch.httpStatus},
               {"quotes", quotes}});
  } else {
    printTable(batch);
  }
  return batch.status == QuoteStatus::ok ? kExitOk : kExitServiceFailure;
}

}  // namespace

CliCommand quotesCommand() {
  return {"quotes", "fetch one batch of quotes from the quote feeds",
          "Usage: pennyvale-cli quotes SYMBOL... [--feed 0|1|2] [--json]\n\n"
          "Fetches quotes for up to 99 symbols as one batch, the way the program's quote update\n"
          "does: feed 0 tries Real Time #1 and falls back to Real Time #2, 1 and 2 use one feed.\n"
          "Prints a table and the outcome, or with --json one object with status, statusText,\n"
          "httpStatus and the quotes. Hosts come from PENNYVALE_SERVICES (Name=host[:port],...),\n"
          "extra trusted certificates from PENNYVALE_CA_BUNDLE. Exit status 2 when the batch failed.\n",
          runQuotes};
}

}  // namespace pv::cli
