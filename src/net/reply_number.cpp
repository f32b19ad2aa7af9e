#include "net/reply_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace pv {
namespace {

// Reads the longest decimal prefix after blanks, as the C library would; 0 when there is none
// or when it is not finite.
double leadingDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return result.ec == std::errc() ? finiteOrZero(value) : 0;
}

}  // namespace

std::optional<double> replyNumber(const nlohmann::json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number()) {
    const double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
  if (!it->is_string()) return std::nullopt;
  const std::string& text = it->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return leadingDecimal(text);
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace pv
