/*
 * Parses a quote prices reply, whose data array holds one object per symbol, into quotes stamped
 * with the caller's time; elements without a string name or a price are skipped.
 */
#include <nlohmann/json.hpp>

#include "model/text_utils.h"
#include "net/quote_replies.h"
#include "net/reply_number.h"

namespace pv {
namespace {

std::optional<Quote> quoteFromElement(const nlohmann::json& element, std::int64_t now) {
  const std::optional<double> price = replyNumber(element, "price");
  if (!price) return std::nullopt;
  Quote quote;
  quote.last = *price;
  quote.time = now;
  const std::optional<double> change = replyNumber(element, "chg");
  // Here "chg" is the price change and "change" is the percent; a missing chg counts as a change
  // of 0.
  quote.change = change.value_or(0);
  if (const auto percent = replyNumber(element, "change"))
    quote.changePercent = *percent;
  else if (change && *price - *change != 0)
    quote.changePercent = finiteOrZero(*change / (*price - *change) * 100);
  if (const auto volume = replyNumber(element, "volume")) {
    quote.volume = *volume;
    quote.hasVolume = true;
  }
  return quote;
}

}  // namespace

QuoteStatus parseRealTime2Reply(std::string_view body, std::int64_t now, QuoteTable& quotes) {
  const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return QuoteStatus::invalidData;
  const auto data = root.find("data");
  if (data == root.end() || !data->is_array()) return QuoteStatus::invalidData;
  for (const nlohmann::json& element : *data) {
    if (!element.is_object()) continue;
    const auto name = element.find("name");
    if (name == element.end() || !name->is_string()) continue;
    const std::optional<Quote> quote = quoteFromElement(element, now);
    if (!quote) continue;
    std::string_view symbolText = name->get_ref<const std::string&>();
    // Only one leading '$' or '!' is removed, so "$ABC" is stored as the normalized form of "ABC".
    if (!symbolText.empty() && (symbolText.front() == '$' || symbolText.front() == '!')) symbolText.remove_prefix(1);
    const std::string symbol = normalizeSymbol(symbolText);
    if (!symbol.empty()) quotes.set(symbol, *quote);
  }
  return QuoteStatus::ok;
}

}  // namespace pv
