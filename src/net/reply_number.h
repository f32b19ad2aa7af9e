#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace pv {

// A number member of a feed reply: a JSON number, or a non-empty string read as a decimal
// number (0 when it is none). Missing, null, empty and other types are absent, and so is a
// JSON number too large to be finite.
std::optional<double> replyNumber(const nlohmann::json& object, std::string_view key);

// A value derived from reply numbers, with an overflow to infinity (or NaN) read as 0.
double finiteOrZero(double value);

}  // namespace pv
