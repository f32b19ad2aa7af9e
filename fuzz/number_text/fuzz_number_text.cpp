// Any double: the number texts come from a short integer path where it is safe; their digits
// must still be printf's, bit for bit, at every number of decimals the program uses.
#include "model/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  // The ninth byte scales the value onto the money range, where the short path runs.
  value = std::ldexp(value, -static_cast<int>(data[8] % 64));
  char expected[512];
  std::snprintf(expected, sizeof expected, "%.2f%%", value);
  if (pv::formatPercent(value) != expected) std::abort();
  for (int decimals = 0; decimals <= 6; ++decimals) {
    std::snprintf(expected, sizeof expected, "%.*f", decimals, std::fabs(value));
    std::string grouped = pv::formatGrouped(std::fabs(value), decimals);
    grouped.erase(std::remove(grouped.begin(), grouped.end(), ','), grouped.end());
    if (grouped != expected) std::abort();
  }
  return 0;
}
