#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

struct ServiceHosts;

struct YahooRequest {
  std::string host;  // host[:port]
  std::string path;  // path and query
};

// The chart service's request for a symbol at an interval and range, asked at `now` (Unix
// seconds) for an exchange `offset` seconds from UTC. Intraday ranges reach back no further
// than the service keeps bars; daily and longer ones include the indicators' warm-up.
YahooRequest BuildYahooRequest(const ServiceHosts& hosts, std::string_view symbol, int interval, int range,
                               std::int64_t now, std::int32_t offset);

// Letters, digits, "-", ".", "_" and "~" as they are; every other byte as %XX.
std::string percentEncode(std::string_view text);

}  // namespace pv
