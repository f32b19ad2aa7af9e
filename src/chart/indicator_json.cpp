/*
 * Serializes computed indicator results into one JSON object by hand. Each indicator that has a
 * result becomes a key holding its named lines as arrays, and indicators are visited in index
 * order.
 */
#include "chart/indicator_json.h"

#include "chart/indicator_results.h"
#include "model/json_text_writer.h"

#include <charconv>
#include <cmath>

namespace pv {
namespace {

void appendNumber(std::string& out, double value) {
  // JSON has no NaN or infinity, so any non-finite value is written as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  // to_chars with no format gives the shortest text that reads back to the same double; 32 bytes
  // holds any double in that form.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

void appendKey(std::string& out, std::string_view key) {
  appendJsonString(out, key);
  out += ": ";
}

}  // namespace

std::string indicatorResultsJson(const IndicatorResults& results) {
  std::string out = "{\"bars\": " + std::to_string(results.barCount()) + ", \"indicators\": {";
  bool firstIndicator = true;
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    const IndicatorResult* result = results.result(id);
    if (!result) continue;
    if (!firstIndicator) out += ", ";
    firstIndicator = false;
    appendKey(out, indicatorKey(id));
    out += '{';
    const auto names = indicatorLineNames(id);
    // Lines beyond the known names are dropped, and names beyond the computed lines are ignored.
    for (std::size_t line = 0; line < result->lines.size() && line < names.size(); ++line) {
      if (line > 0) out += ", ";
      appendKey(out, names[line]);
      out += '[';
      bool firstValue = true;
      for (const double value : result->lines[line]) {
        if (!firstValue) out += ", ";
        firstValue = false;
        appendNumber(out, value);
      }
      out += ']';
    }
    if (id == IndicatorId::ichimoku) {
      out += ", ";
      appendKey(out, "shift");
      out += std::to_string(result->shift);
    }
    out += '}';
  }
  out += "}}";
  return out;
}

}  // namespace pv
