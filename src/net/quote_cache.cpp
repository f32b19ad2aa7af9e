/*
 * Saves the quote table as a JSON object and reads it back. Each symbol maps to a nine-number
 * array, and its eighth element packs the four has-flags as bits. Reading is lenient: a member of
 * the wrong shape is skipped, and a quote the table already holds is never overwritten, so live
 * quotes win over cached ones. The file is read whole and written through writeFileAtomic.
 */
#include "net/quote_cache.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "model/app_paths.h"

namespace pv {
namespace {

// These values are the bit positions within element 7 of each cached array, so changing them would
// make existing cache files load with the wrong flags.
enum QuoteFlag : unsigned { kHasOpen = 1, kHasHigh = 2, kHasLow = 4, kHasVolume = 8 };
constexpr size_t kFields = 9;

// Reads a JSON number as a 64-bit integer; fractions are cut, values beyond the range clamp.
std::int64_t integerOf(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    return unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(unsignedValue);
  }
  // Any other number is read as a double. The bounds sit just inside the int64 range (about
  // ±9.22e18), so the cast cannot overflow. NaN fails the first test and gives the minimum, and
  // 3.9 gives 3.
  const double d = value.get<double>();
  if (!(d > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
  if (!(d < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(d);
}

std::optional<Quote> quoteFromFields(const nlohmann::json& fields) {
  // Elements past the ninth are ignored; fewer than nine elements, or a non-number among the first
  // nine, rejects this symbol alone.
  if (!fields.is_array() || fields.size() < kFields) return std::nullopt;
  for (size_t i = 0; i < kFields; ++i)
    if (!fields[i].is_number()) return std::nullopt;
  Quote quote;
  quote.last = fields[0].get<double>();
  quote.change = fields[1].get<double>();
  quote.changePercent = fields[2].get<double>();
  quote.open = fields[3].get<double>();
  quote.high = fields[4].get<double>();
  quote.low = fields[5].get<double>();
  quote.volume = fields[6].get<double>();
  // The flags pass through integerOf, so a fractional or out-of-range value still yields bits; for
  // example, 5 sets hasOpen and hasLow.
  const auto flags = static_cast<std::uint64_t>(integerOf(fields[7]));
  quote.hasOpen = flags & kHasOpen;
  quote.hasHigh = flags & kHasHigh;
  quote.hasLow = flags & kHasLow;
  quote.hasVolume = flags & kHasVolume;
  quote.time = integerOf(fields[8]);
  quote.fromCache = true;
  return quote;
}

}  // namespace

std::filesystem::path quoteCachePath() { return dataFolder() / "lastquotes.json"; }

bool readQuoteCache(std::string_view bytes, QuoteTable& quotes) {
  // Parsing with exceptions turned off yields a discarded value for malformed text instead of
  // throwing.
  const nlohmann::json root = nlohmann::json::parse(bytes, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  for (const auto& [symbol, fields] : root.items()) {
    // A symbol the table already holds keeps its quote, so a cache loaded after a fetch cannot
    // replace fresher data.
    if (quotes.find(symbol)) continue;
    if (const std::optional<Quote> quote = quoteFromFields(fields)) quotes.set(symbol, *quote);
  }
  return true;
}

std::string quoteCacheText(const QuoteTable& quotes) {
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [symbol, quote] : quotes.all()) {
    const unsigned flags = (quote.hasOpen ? kHasOpen : 0u) | (quote.hasHigh ? kHasHigh : 0u) |
                           (quote.hasLow ? kHasLow : 0u) | (quote.hasVolume ? kHasVolume : 0u);
    // The element order must match the indices quoteFromFields reads, or values would load into
    // the wrong fields.
    root[symbol] = nlohmann::json::array({quote.last, quote.change, quote.changePercent, quote.open, quote.high,
                                          quote.low, quote.volume, flags, quote.time});
  }
  // Symbols from outside are plain ASCII after normalisation; replace anything else rather than throw.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void loadQuoteCache(const std::filesystem::path& path, QuoteTable& quotes) {
  std::string bytes;
  // A failed read leaves the table untouched, and the parse result is ignored on purpose, because
  // a bad cache is simply treated as empty.
  if (readWholeFile(path, bytes).ok()) readQuoteCache(bytes, quotes);
}

Status saveQuoteCache(const std::filesystem::path& path, const QuoteTable& quotes) {
  return writeFileAtomic(path, quoteCacheText(quotes));
}

}  // namespace pv
