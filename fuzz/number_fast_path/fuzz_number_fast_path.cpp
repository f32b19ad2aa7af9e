// Plain decimals (digits with at most one point, an optional minus) are read on a short path
// of their own; it must give the very double the standard conversion gives, bit for bit.
#include "model/text_utils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isPlainDecimal(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return text.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(text.begin(), text.end(), '.') <= 1 && text.find_first_of("0123456789") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs are cut to plain-decimal length; longer ones only repeat the same paths.
  const std::string_view text(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
  if (!isPlainDecimal(text)) return 0;
  // Forty characters of digits can neither overflow nor underflow a double.
  double expected = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
  if (error != std::errc() || end != text.data() + text.size()) std::abort();
  const auto value = pv::parseNumber(text);
  if (!value || std::bit_cast<std::uint64_t>(*value) != std::bit_cast<std::uint64_t>(expected)) std::abort();
  return 0;
}
