/*
 * Builds the host and path of a chart request for one symbol. Interval and range are normalised
 * first. The all-dates range and the monthly interval ask for the full history; any other
 * combination asks for a window of days ending one hour after now.
 */
#include "chart/yahoo_request.h"

#include "chart/chart_tables.h"
#include "net/service_hosts.h"

namespace pv {

// Keeps letters, digits and - . _ ~, and writes every other byte, including each byte of a
// multi-byte character, as % plus two uppercase hex digits. For example, "^GSPC" becomes
// "%5EGSPC".
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

YahooRequest BuildYahooRequest(const ServiceHosts& hosts, std::string_view symbol, int interval, int range,
                               std::int64_t now, std::int32_t offset) {
  interval = validInterval(interval);
  range = validRange(range);
  const IntervalRow& row = intervalRow(interval);
  std::string path = "/v8/finance/chart/" + percentEncode(symbol) + "?interval=" + row.providerCode +
                     "&includePrePost=false&events=div%2Csplit";
  if (range == kAllDatesRange || interval == kMonthInterval) {
    path += "&range=max";
  } else {
    // The day count is the range's days plus the interval's warm-up days, capped by a positive
    // history limit. For example, 30 + 10 = 40 days with a limit of 7 becomes 7. Days are
    // converted to seconds before now.
    std::int64_t days = RangeDays(range, offset, now) + row.warmUpDays;
    if (row.historyLimitDays > 0 && row.historyLimitDays < days) days = row.historyLimitDays;
    path += "&period1=" + std::to_string(now - days * 86400) + "&period2=" + std::to_string(now + 3600);
  }
  return {hosts.chartHost1, std::move(path)};
}

}  // namespace pv
