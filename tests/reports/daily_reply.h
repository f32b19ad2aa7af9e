#pragma once
// Daily chart replies as the chart service sends them, for tests that serve price history from
// the local HTTPS server.
#include "model/day_number.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace pv::test {

// One bar per (day, close) at 09:30 New York winter time.
inline std::string dailyReply(const std::string& symbol, const std::vector<std::pair<DayNumber, double>>& closes) {
  nlohmann::json timestamps = nlohmann::json::array(), close = nlohmann::json::array(),
                 volume = nlohmann::json::array();
  for (const auto& [day, price] : closes) {
    timestamps.push_back(day * 86400LL + 14 * 3600 + 30 * 60);
    close.push_back(price);
    volume.push_back(1000);
  }
  const nlohmann::json result = {
      {"meta",
       {{"currency", "USD"},
        {"symbol", symbol},
        {"gmtoffset", -18000},
        {"dataGranularity", "1d"},
        {"regularMarketPrice", closes.back().second}}},
      {"timestamp", timestamps},
      {"indicators",
       {{"quote", {{{"open", close}, {"high", close}, {"low", close}, {"close", close}, {"volume", volume}}}},
        {"adjclose", {{{"adjclose", close}}}}}}};
  return nlohmann::json{{"chart", {{"result", {result}}, {"error", nullptr}}}}.dump();
}

inline std::string dailyReply(const std::string& symbol, const std::vector<std::pair<const char*, double>>& closes) {
  std::vector<std::pair<DayNumber, double>> days;
  for (const auto& [date, price] : closes) days.emplace_back(parseDate(date), price);
  return dailyReply(symbol, days);
}

// The symbol of a request target "/v8/finance/chart/SYMBOL?...", or "" for other targets.
inline std::string requestedSymbol(const std::string& target) {
  const size_t chart = target.find("/chart/");
  if (chart == std::string::npos) return {};
  const size_t start = chart + 7;
  return target.substr(start, target.find('?', start) - start);
}

}  // namespace pv::test
