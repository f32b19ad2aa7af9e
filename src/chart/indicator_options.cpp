/*
 * Parses text settings into indicator parameters and an enabled-indicator mask.
 * parseIndicatorParam splits KEY=VALUE, trims both sides, reads the value as a whole int, then
 * looks the key up among the integer slots, SMA and EMA periods, and finally the real parameters.
 * parseIndicatorList walks comma-separated keys and ORs their bits together. Both report bad input
 * through Status.
 */
#include "chart/indicator_options.h"

#include "chart/indicator_params.h"
#include "chart/indicator_table.h"

#include <charconv>
#include <string>

namespace pv {
namespace {

// Strips spaces and tabs from both ends; text that is entirely blank gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool readWhole(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, value);
  // Rejects empty text, out-of-range numbers and trailing characters: "12" passes, while "12x"
  // fails.
  return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

// The integer slot a key names, or null.
int* intSlot(std::string_view key, IndicatorParams& params) {
  for (std::size_t i = 0; i < kIntParamCount; ++i)
    if (intParamInfo(static_cast<IntParam>(i)).key == key) return &params.ints[i];
  for (std::size_t i = 0; i < kSmaCount; ++i)
    if (smaKey(i) == key) return &params.smaPeriods[i];
  for (std::size_t i = 0; i < kEmaCount; ++i)
    if (emaKey(i) == key) return &params.emaPeriods[i];
  return nullptr;
}

}  // namespace

Status parseIndicatorParam(std::string_view text, IndicatorParams& params) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos)
    return Status::failure(StatusKind::badInput, "An indicator parameter is written KEY=VALUE: " + std::string(text));
  const std::string_view key = trimmed(text.substr(0, equals));
  const std::string_view valueText = trimmed(text.substr(equals + 1));
  int value = 0;
  if (!readWhole(valueText, value))
    return Status::failure(StatusKind::badInput,
                           "The value of " + std::string(key) + " is not a whole number: " + std::string(valueText));
  if (int* slot = intSlot(key, params)) {
    *slot = value;
    return Status::success();
  }
  for (std::size_t i = 0; i < kRealParamCount; ++i) {
    const RealParamInfo& info = realParamInfo(static_cast<RealParam>(i));
    if (info.key != key) continue;
    // Real parameters arrive as integers scaled by their multiplier: SarStepX1000=20 gives 20 /
    // 1000 = 0.02.
    params.reals[i] = static_cast<double>(value) / info.multiplier;
    return Status::success();
  }
  return Status::failure(StatusKind::badInput, "Unknown indicator parameter: " + std::string(key));
}

Status parseIndicatorList(std::string_view text, std::uint64_t& enabled) {
  // The mask is built locally and written to enabled only on success, so a failing list leaves the
  // caller's mask untouched.
  std::uint64_t mask = 0;
  while (true) {
    const auto comma = text.find(',');
    // substr(0, npos) takes the whole remainder, so the final key needs no trailing comma.
    const std::string_view key = trimmed(text.substr(0, comma));
    bool known = false;
    for (std::size_t i = 0; i < kIndicatorCount && !known; ++i) {
      const auto id = static_cast<IndicatorId>(i);
      if (indicatorKey(id) != key) continue;
      mask |= indicatorBit(id);
      known = true;
    }
    if (!known) return Status::failure(StatusKind::badInput, "Unknown indicator: " + std::string(key));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  enabled = mask;
  return Status::success();
}

}  // namespace pv
