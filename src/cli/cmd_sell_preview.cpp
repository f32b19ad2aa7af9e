/*
 * Implements sell-preview. It reads a planned sale from the options (symbol, shares, price, fees,
 * date, and whether it is a sell or a buy to cover) and checks each number. It then finds the
 * portfolio node and asks previewSale what the sale would realize under each lot method. The
 * SalePreview is printed as a text table or as JSON, with the portfolio's own method marked in
 * both. Nothing is written back to the store.
 */
#include "accounting/position_engine.h"
#include "accounting/sale_preview.h"
#include "cli/cli_json.h"
#include "cli/cli_node_lookup.h"
#include "model/day_number.h"
#include "model/number_format.h"

#include <cmath>
#include <iostream>

namespace pv::cli {
namespace {

// A finite number given as plain decimal text; nothing when the option is absent or malformed.
std::optional<double> numberOption(const CliArgs& args, const std::string& option) {
  // The empty check below makes an empty text fail the same way as a malformed one.
  const std::string text = args.value(option);
  double value = 0;
  // from_chars ignores the locale and reads only a plain decimal form. With "1,5" it stops at the
  // comma, so end falls short and the value is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12abc" parses 12 but leaves "abc", so it is refused. "inf"
  // and "nan" parse but fail isfinite.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return {};
  return value;
}

nlohmann::json piecesJson(const SaleOutcome& outcome) {
  nlohmann::json pieces = nlohmann::json::array();
  // One entry per lot piece the method would take; longTerm comes from isLongTerm on that piece.
  for (const RealizedLot& piece : outcome.pieces)
    pieces.push_back({{"lot", piece.lotId},
                      {"openDate", formatDate(piece.openDate)},
                      {"shares", piece.shares},
                      {"cost", piece.cost},
                      {"proceeds", piece.proceeds},
                      {"longTerm", isLongTerm(piece)}});
  return pieces;
}

void printText(const SalePreview& preview) {
  // The header lines up with the printf below: a 6-wide left-aligned method name, then columns of
  // 12, 14 and 14 characters.
  std::cout << "Method   Short-term      Long-term          Total\n";
  for (const SaleOutcome& o : preview.outcomes) {
    std::string name = saleChoiceKey(o.choice);
    // The star marks the portfolio's own method, as the footer line explains.
    if (isPortfolioMethod(o.choice, preview.portfolioMethod)) name += "*";
    std::printf("%-6s %12s %14s %14s\n", name.c_str(), formatMoney(o.shortTerm).c_str(),
                formatMoney(o.longTerm).c_str(), formatMoney(o.total).c_str());
  }
  std::cout << "Average cost gain: " << formatMoney(preview.averageGain) << "\n(* the portfolio's own method)\n";
  for (const std::string& w : preview.warnings) std::cout << "Warning: " << w << "\n";
}

int runSellPreview(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "node", "symbol", "shares", "price", "date", "fees"}, {"json", "cover"});
  if (!args.ok()) return failInput(args.error());
  if (!args.positionals().empty()) return failInput("unexpected argument '" + args.positionals().front() + "'");
  // These four options have no defaults; date and fees get theirs below.
  for (const char* needed : {"node", "symbol", "shares", "price"})
    if (!args.has(needed)) return failInput(std::string("--") + needed + " is needed");
  SaleDraft draft;
  draft.symbol = args.value("symbol");
  draft.type = args.has("cover") ? TransactionType::buytocover : TransactionType::sell;
  const std::optional<double> shares = numberOption(args, "shares");
  const std::optional<double> price = numberOption(args, "price");
  // An absent --fees counts as 0, but a present one that does not parse fails.
  const std::optional<double> fees = args.has("fees") ? numberOption(args, "fees") : std::optional<double>(0.0);
  // Shares must be strictly above 0, while price and fees may be exactly 0.
  if (!shares || !(*shares > 0)) return failInput("--shares needs a number above 0");
  if (!price || *price < 0) return failInput("--price needs a number of 0 or more");
  if (!fees || *fees < 0) return failInput("--fees needs a number of 0 or more");
  draft.shares = *shares;
  draft.price = *price;
  draft.fees = *fees;
  // Without --date the sale is dated today; parseDate gives 0 for text it cannot read.
  draft.date = args.has("date") ? parseDate(args.value("date")) : todayDate();
  if (draft.date == 0) return failInput("--date needs a date as YYYY-MM-DD");

  DataStore store;
  if (!loadStoreFromArgs(args, store)) return kExitBadInput;
  const Node* node = nodeFromArgs(args, store, nullptr);
  if (!node) return kExitBadInput;
  // The lot methods belong to a portfolio, so a group or the root is refused.
  if (node->kind != NodeKind::portfolio) return failInput("--node must name a portfolio");

  // node points into store, which stays alive through the preview and the printing.
  const SalePreview preview = previewSale(*node, draft);
  // Text output returns early. The JSON branch below carries the same totals plus each method's
  // lot pieces.
  if (!args.has("json")) {
    printText(preview);
    return kExitOk;
  }
  nlohmann::json methods = nlohmann::json::array();
  for (const SaleOutcome& o : preview.outcomes)
    methods.push_back({{"method", saleChoiceKey(o.choice)},
                       {"shortTerm", o.shortTerm},
                       {"longTerm", o.longTerm},
                       {"total", o.total},
                       {"portfolioMethod", isPortfolioMethod(o.choice, preview.portfolioMethod)},
                       {"pieces", piecesJson(o)}});
  // "average" carries only the average-cost gain; no pieces are listed for it.
  printJson({{"methods", methods}, {"average", {{"gain", preview.averageGain}}}, {"warnings", preview.warnings}});
  return kExitOk;
}

}  // namespace

CliCommand sellPreviewCommand() {
  return {"sell-preview", "show what a sale would realize under each lot method, without saving it",
          "Usage: pennyvale-cli sell-preview [--file PATH] --node ID --symbol S --shares N --price P\n"
          "                                  [--date YYYY-MM-DD] [--fees F] [--cover] [--json]\n\n"
          "Replays the symbol in the portfolio ID of the portfolio file (default: portfolios.json in\n"
          "the data folder) up to the sale's date (default: today) and shows the short-term,\n"
          "long-term and total gain the sale would realize under FIFO, LIFO, HIFO and LOFO, with the\n"
          "lots each would take, and the average-cost gain. --cover previews a buy to cover of a\n"
          "short position. Nothing is saved. Exit status 1 for bad input.\n",
          runSellPreview};
}

}  // namespace pv::cli
