#pragma once
#include <string>
#include <string_view>

#include "chart/json_value.h"

namespace pv {

// Reads a whole JSON document into `value`; never throws. On failure `error` is the failing
// step's message + " at offset " + the bytes read before it, and `value` holds whatever was
// built so far, which callers ignore. Numbers are the doubles nearest to their decimal text.
bool ParseJson(std::string_view text, JsonValue& value, std::string& error);

}  // namespace pv
