// Any bytes as a portfolio file: loading never crashes, and what loads writes out in a form
// that loads again to the same text.
#include "model/datastore.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pv::DataStore store;
  if (!store.loadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size)).ok()) return 0;
  const std::string text = store.toJson();
  pv::DataStore again;
  if (!again.loadFromBytes(text).ok() || again.toJson() != text) std::abort();
  return 0;
}
