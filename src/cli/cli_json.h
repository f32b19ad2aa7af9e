#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace pv::cli {

// Prints one JSON document the way every --json output does: two-space indent, raw UTF-8
// (invalid bytes replaced), doubles at full precision, a final newline.
void printJson(const nlohmann::json& document);

}  // namespace pv::cli
