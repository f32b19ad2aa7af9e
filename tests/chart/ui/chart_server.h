#pragma once
// A local chart service for the chart window tests: daily bars ending today for any symbol, and
// a few symbols that answer badly on purpose.
#include "net/local_https_server.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

namespace pv::test {

inline std::string symbolOfTarget(const std::string& target) {
  const size_t start = target.find("/chart/") + 7;
  return target.substr(start, target.find('?') - start);
}

// `count` daily bars at 09:30 New York ending today; a dividend every 63 bars and a 2:1 split
// at bar 250 when the series is that long; `zeroVolume` gives every bar a volume of 0.
inline std::string dailyChartBody(const std::string& symbol, int count, bool zeroVolume = false) {
  const std::int64_t today = std::time(nullptr) / 86400 * 86400 + 14 * 3600 + 1800;
  std::string times, open, high, low, close, volume, dividends, splits;
  double price = 100;
  std::uint32_t noise = 12345;
  const auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) - 0.5;
  };
  for (int i = 0; i < count; ++i) {
    const std::int64_t t = today - static_cast<std::int64_t>(count - 1 - i) * 86400;
    const double swing = next() * 3 + 0.05;
    const double o = price + next(), c = o + swing;
    const auto num = [](double v) { return std::to_string(v); };
    const std::string sep = i ? "," : "";
    times += sep + std::to_string(t);
    open += sep + num(o);
    close += sep + num(c);
    high += sep + num(std::max(o, c) + 0.8 + next());
    low += sep + num(std::min(o, c) - 0.8 + next());
    volume += sep + (zeroVolume ? std::string("0") : std::to_string(static_cast<long>(1500000 * (1.2 + next()))));
    if (i % 63 == 40)
      dividends += std::string(dividends.empty() ? "" : ",") + "\"" + std::to_string(t) +
                   "\":{\"amount\":0.5,\"date\":" + std::to_string(t) + "}";
    if (i == 250)
      splits = "\"" + std::to_string(t) + "\":{\"date\":" + std::to_string(t) + ",\"numerator\":2,\"denominator\":1}";
    price = c > 20 ? c : 40;
  }
  return R"({"chart":{"result":[{"meta":{"currency":"USD","symbol":")" + symbol +
         R"(","exchangeName":"NMS","longName":")" + symbol + R"( Corp","gmtoffset":-18000,"regularMarketPrice":)" +
         std::to_string(price) + R"(,"previousClose":)" + std::to_string(price - 0.75) +
         R"(,"dataGranularity":"1d"},"timestamp":[)" + times + R"(],"events":{"dividends":{)" + dividends +
         R"(},"splits":{)" + splits + R"(}},"indicators":{"quote":[{"open":[)" + open + R"(],"high":[)" + high +
         R"(],"low":[)" + low + R"(],"close":[)" + close + R"(],"volume":[)" + volume + R"(]}]}}],"error":null}})";
}

// The service: NOPE does not exist, EMPTY has no bars, ONE a single bar, ZERO no volume, HALF
// breaks off halfway; every symbol fails while `failing` is set.
inline LocalHttpsServer::Handler chartService(const std::atomic<bool>& failing) {
  return [&failing](const RecordedRequest& request) {
    const std::string symbol = symbolOfTarget(request.target);
    if (failing) return ServerReply(500, {}, "<html>down</html>");
    if (symbol == "NOPE")
      return ServerReply(
          404, {"Content-Type: application/json"},
          R"({"chart":{"result":null,"error":{"code":"Not Found","description":"No data found, symbol may be delisted"}}})");
    if (symbol == "EMPTY") return ServerReply(200, {}, dailyChartBody(symbol, 0));
    if (symbol == "ONE") return ServerReply(200, {}, dailyChartBody(symbol, 1));
    if (symbol == "ZERO") return ServerReply(200, {}, dailyChartBody(symbol, 30, true));
    if (symbol == "HALF") {
      const std::string body = dailyChartBody(symbol, 300);
      return ServerReply(200, {"Content-Length: " + std::to_string(body.size())}, body.substr(0, body.size() / 2));
    }
    return ServerReply(200, {"Content-Type: application/json"}, dailyChartBody(symbol, 400));
  };
}

}  // namespace pv::test
