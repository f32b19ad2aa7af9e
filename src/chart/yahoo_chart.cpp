/*
 * Reads the chart service's JSON reply into a QuoteSeries. ParseYahooChart resets the series, then
 * stops on unparsable JSON, a service error object or a missing first result. Otherwise it reads
 * meta (names, currency, exchange, interval, time offset and its changes), then the bars, then the
 * dividend and split events. The meta market price is passed to the bar reader so it can fill a
 * running bar's missing close. After the bars are read, the last price, its time and the previous
 * close are derived, falling back on the bars when meta lacks them.
 */
#include "chart/yahoo_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/json_reader.h"
#include "model/series_offsets.h"

namespace pv {
namespace {

// Depth starts at 1 and each array level or "regular" member adds one, so periods nested deeper
// than 5 levels are ignored.
constexpr int kMaxPeriodDepth = 5;

// Truncates toward zero, holding values beyond the type at its ends.
template <class Int>
Int truncated(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= low) return std::numeric_limits<Int>::min();
  if (value >= high) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

std::optional<double> numberOf(const JsonValue& value) {
  if (!value.isNumber()) return std::nullopt;
  return value.number();
}

double numberOr(const JsonValue& value, double fallback) { return value.isNumber() ? value.number() : fallback; }

std::string textOf(const JsonValue& value) { return std::string(value.string()); }

// The other value is used only when the preferred string is empty, even if the other is empty too.
std::string firstNonEmpty(const JsonValue& preferred, const JsonValue& other) {
  return textOf(preferred.string().empty() ? other : preferred);
}

// An object with numeric start and gmtoffset is taken and not searched further. Any other object
// is searched only through its "regular" member.
void collectPeriods(const JsonValue& value, int depth, std::vector<OffsetChange>& found) {
  if (depth > kMaxPeriodDepth) return;
  if (value.isArray()) {
    for (size_t i = 0; i < value.count(); ++i) collectPeriods(value[i], depth + 1, found);
    return;
  }
  if (!value.isObject()) return;
  const JsonValue& start = JsonMember(value, "start");
  const JsonValue& offset = JsonMember(value, "gmtoffset");
  if (start.isNumber() && offset.isNumber()) {
    found.push_back({truncated<std::int64_t>(start.number()), truncated<std::int32_t>(offset.number())});
    return;
  }
  collectPeriods(JsonMember(value, "regular"), depth + 1, found);
}

std::vector<OffsetChange> offsetChanges(const JsonValue& periods, std::int32_t gmtoffset) {
  std::vector<OffsetChange> found;
  collectPeriods(periods, 1, found);
  // The stable sort keeps reply order among equal starts. Runs of equal offsets then collapse to
  // their first entry, so offsets -18000, -18000, -14400 keep two entries. A single entry that
  // equals the meta offset adds nothing, so the result becomes empty.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  std::vector<OffsetChange> kept;
  for (const OffsetChange& change : found)
    if (kept.empty() || kept.back().offset != change.offset) kept.push_back(change);
  if (kept.size() == 1 && kept.front().offset == gmtoffset) kept.clear();
  return kept;
}

void readMeta(const JsonValue& meta, QuoteSeries& series) {
  series.symbol = textOf(JsonMember(meta, "symbol"));
  series.name = firstNonEmpty(JsonMember(meta, "longName"), JsonMember(meta, "shortName"));
  series.currency = textOf(JsonMember(meta, "currency"));
  series.exchange = firstNonEmpty(JsonMember(meta, "fullExchangeName"), JsonMember(meta, "exchangeName"));
  series.interval = textOf(JsonMember(meta, "dataGranularity"));
  series.gmtoffset = truncated<std::int32_t>(numberOr(JsonMember(meta, "gmtoffset"), 0));
  series.offsets = offsetChanges(JsonMember(meta, "tradingPeriods"), series.gmtoffset);
}

void readBars(const JsonValue& result, double price, std::vector<Bar>& bars) {
  const JsonValue& timestamps = JsonMember(result, "timestamp");
  const JsonValue& indicators = JsonMember(result, "indicators");
  const JsonValue& quote = JsonMember(indicators, "quote")[0];
  const JsonValue& adjusted = JsonMember(JsonMember(indicators, "adjclose")[0], "adjclose");
  const JsonValue& opens = JsonMember(quote, "open");
  const JsonValue& highs = JsonMember(quote, "high");
  const JsonValue& lows = JsonMember(quote, "low");
  const JsonValue& closes = JsonMember(quote, "close");
  const JsonValue& volumes = JsonMember(quote, "volume");
  // The timestamp count drives the loop, and every other column is read at the same index.
  const size_t n = timestamps.count();
  bars.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::optional<double> open = numberOf(opens[i]);
    std::optional<double> close = numberOf(closes[i]);
    // The running bar of a session may come without its close; the market price stands in.
    if (!close && i + 1 == n && price > 0 && open) close = price;
    // Bars with no close or a close that is not positive are dropped; !(x > 0) also rejects NaN.
    if (!close || !(*close > 0)) continue;
    Bar bar;
    bar.time = truncated<std::int64_t>(numberOr(timestamps[i], 0));
    bar.close = *close;
    // A missing open takes the close. High is at least the open and the close, so with open 10 and
    // close 12 a missing or reported 11 high both give 12; low works the same way downwards.
    bar.open = open.value_or(bar.close);
    bar.high = std::max({numberOr(highs[i], std::max(bar.close, bar.open)), bar.open, bar.close});
    bar.low = std::min({numberOr(lows[i], std::min(bar.close, bar.open)), bar.open, bar.close});
    bar.adjClose = numberOr(adjusted[i], bar.close);
    bar.volume = truncated<std::int64_t>(numberOr(volumes[i], 0));
    bars.push_back(bar);
  }
}

// Event names are ignored. Both lists are sorted by date afterwards, because the order of members
// is not relied on. A missing amount reads as 0 and a missing split ratio as 1:1.
void readEvents(const JsonValue& events, QuoteSeries& series) {
  for (const auto& [name, event] : JsonMember(events, "dividends").members())
    series.dividends.push_back({truncated<std::int64_t>(numberOr(JsonMember(event, "date"), 0)),
                                numberOr(JsonMember(event, "amount"), 0)});
  for (const auto& [name, event] : JsonMember(events, "splits").members())
    series.splits.push_back({truncated<std::int64_t>(numberOr(JsonMember(event, "date"), 0)),
                             numberOr(JsonMember(event, "numerator"), 1),
                             numberOr(JsonMember(event, "denominator"), 1)});
  std::stable_sort(series.dividends.begin(), series.dividends.end(),
                   [](const auto& a, const auto& b) { return a.date < b.date; });
  std::stable_sort(series.splits.begin(), series.splits.end(),
                   [](const auto& a, const auto& b) { return a.date < b.date; });
}

// Interval codes ending in 'm' are treated as intraday.
bool isIntradayCode(const std::string& code) { return !code.empty() && code.back() == 'm'; }

// The close of the newest bar from an exchange day before the day of the last price.
double closeBeforeLastDay(const QuoteSeries& series) {
  // Bars are compared by exchange day, and the newest bar from an earlier day wins; the result is
  // 0 when no bar is earlier.
  const std::int64_t lastDay = exchangeDay(series, series.lastTime);
  const Bar* newest = nullptr;
  for (const Bar& bar : series.bars)
    if (exchangeDay(series, bar.time) < lastDay && (!newest || bar.time > newest->time)) newest = &bar;
  return newest ? newest->close : 0;
}

// Tries each source in turn and returns the first positive one, or 0 if none is. The first source
// is the change percent: a last price of 110 with +10% gives 100, and the > -100 test keeps the
// divisor positive. Then come the reported previous close, the bars for daily or intraday data,
// and finally chartPreviousClose for intraday only.
double previousClose(const JsonValue& meta, const QuoteSeries& series) {
  const JsonValue& changePercent = JsonMember(meta, "regularMarketChangePercent");
  if (changePercent.isNumber() && changePercent.number() > -100) {
    const double fromChange = series.last / (1 + changePercent.number() / 100);
    if (fromChange > 0) return fromChange;
  }
  if (const double reported = numberOr(JsonMember(meta, "previousClose"), 0); reported > 0) return reported;
  const bool intraday = isIntradayCode(series.interval);
  if (series.interval == "1d" || intraday) {
    if (const double fromBars = closeBeforeLastDay(series); fromBars > 0) return fromBars;
  }
  if (intraday) {
    if (const double chartPrevious = numberOr(JsonMember(meta, "chartPreviousClose"), 0); chartPrevious > 0)
      return chartPrevious;
  }
  return 0;
}

// Prefers the description, then the code, then a fixed text.
std::string serviceErrorText(const JsonValue& error) {
  const std::string_view description = JsonMember(error, "description").string();
  if (!description.empty()) return std::string(description);
  const std::string_view code = JsonMember(error, "code").string();
  if (!code.empty()) return std::string(code);
  return "Data provider error";
}

}  // namespace

Status ParseYahooChart(std::string_view body, std::int64_t now, QuoteSeries& series) {
  // Resetting first means nothing from an earlier call survives any return below.
  series = QuoteSeries{};
  JsonValue document;
  std::string readerError;
  if (!ParseJson(body, document, readerError))
    return Status::failure(StatusKind::badInput, "Invalid response (" + readerError + ")");
  const JsonValue& chart = JsonMember(document, "chart");
  if (const JsonValue& error = JsonMember(chart, "error"); error.isObject())
    return Status::failure(StatusKind::service, serviceErrorText(error));
  const JsonValue& result = JsonMember(chart, "result")[0];
  if (!result.isObject()) return Status::failure(StatusKind::service, "No data returned");

  const JsonValue& meta = JsonMember(result, "meta");
  readMeta(meta, series);
  series.lastTime = truncated<std::int64_t>(numberOr(JsonMember(meta, "regularMarketTime"), 0));
  series.fetched = now;
  const double price = numberOr(JsonMember(meta, "regularMarketPrice"), 0);
  readBars(result, price, series.bars);
  readEvents(JsonMember(result, "events"), series);
  if (series.bars.empty()) return Status::failure(StatusKind::service, "No price data for this period");

  // The bars are known to be non-empty here, so the newest bar can supply the last price and time.
  // previousClose runs last because it reads both.
  series.last = price > 0 ? price : series.bars.back().close;
  if (series.lastTime == 0) series.lastTime = series.bars.back().time;
  series.prevClose = previousClose(meta, series);
  return Status::success();
}

}  // namespace pv
