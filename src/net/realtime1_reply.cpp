/*
 * Parses a batch quote reply, a JSON object whose member names are symbols. Each member that
 * reports a last price becomes a Quote stamped with the caller's time and is stored under its
 * normalized symbol. Fields the member lacks are flagged absent, or derived from the previous
 * close.
 */
#include <nlohmann/json.hpp>

#include "model/text_utils.h"
#include "net/quote_replies.h"
#include "net/reply_number.h"

namespace pv {
namespace {

bool isStringEqual(const nlohmann::json& object, const char* key, const char* expected) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == expected;
}

// One member of the reply as a quote; nothing when the service reports no quote for it.
std::optional<Quote> quoteFromMember(const nlohmann::json& member, std::int64_t now) {
  // A member that carries an Outcome must say exactly "Success"; a member without an Outcome is
  // accepted unless its Type is "error".
  if (member.contains("Outcome") && !isStringEqual(member, "Outcome", "Success")) return std::nullopt;
  if (isStringEqual(member, "Type", "error")) return std::nullopt;
  const std::optional<double> last = replyNumber(member, "Last");
  if (!last) return std::nullopt;
  Quote quote;
  quote.last = *last;
  quote.time = now;
  const std::optional<double> previousClose = replyNumber(member, "PreviousClose");
  if (const auto open = replyNumber(member, "Open")) {
    quote.open = *open;
    quote.hasOpen = true;
  }
  if (const auto high = replyNumber(member, "High")) {
    quote.high = *high;
    quote.hasHigh = true;
  }
  if (const auto low = replyNumber(member, "Low")) {
    quote.low = *low;
    quote.hasLow = true;
  }
  if (const auto volume = replyNumber(member, "Volume")) {
    quote.volume = *volume;
    quote.hasVolume = true;
  }
  // Derived values are used only when the service omits them: Last 10 and PreviousClose 8 with no
  // Change or PercentChange give a change of 2 and 25 percent.
  if (const auto change = replyNumber(member, "Change"))
    quote.change = *change;
  else if (previousClose)
    quote.change = finiteOrZero(quote.last - *previousClose);
  if (const auto percent = replyNumber(member, "PercentChange"))
    quote.changePercent = *percent;
  else if (previousClose && *previousClose != 0)
    quote.changePercent = finiteOrZero(quote.change / *previousClose * 100);
  return quote;
}

}  // namespace

QuoteStatus parseRealTime1Reply(std::string_view body, std::int64_t now, QuoteTable& quotes) {
  // Anything after the last closing brace is cut off, because the parser rejects trailing text
  // after the object.
  const size_t lastBrace = body.rfind('}');
  if (lastBrace == std::string_view::npos) return QuoteStatus::invalidData;
  const nlohmann::json root = nlohmann::json::parse(body.substr(0, lastBrace + 1), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return QuoteStatus::invalidData;
  for (const auto& [name, member] : root.items()) {
    if (!member.is_object()) continue;
    const std::optional<Quote> quote = quoteFromMember(member, now);
    if (!quote) continue;
    const std::string symbol = normalizeSymbol(name);
    if (!symbol.empty()) quotes.set(symbol, *quote);
  }
  // An unreadable or non-object reply is invalidData, but an object with no usable member is still
  // ok and stores nothing.
  return QuoteStatus::ok;
}

}  // namespace pv
