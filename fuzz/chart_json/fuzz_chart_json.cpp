// Any bytes as a chart reply's JSON: the reader never crashes, a failure names an offset inside
// the text, and a document it accepts can be walked to its leaves.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/json_reader.h"

namespace {

std::size_t walk(const pv::JsonValue& value) {
  std::size_t nodes = 1;
  if (value.isArray())
    for (std::size_t i = 0; i < value.count(); ++i) nodes += walk(value[i]);
  for (const auto& [name, member] : value.members()) {
    if (&pv::JsonMember(value, name) != &member) std::abort();
    nodes += walk(member);
  }
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pv::JsonValue value;
  std::string error;
  if (pv::ParseJson(text, value, error)) {
    walk(value);
    return 0;
  }
  const std::size_t at = error.rfind(" at offset ");
  if (at == std::string::npos || std::stoull(error.substr(at + 11)) > size) std::abort();
  return 0;
}
