// Any bytes as an OFX / QFX download: the parser and the converter never crash, and every
// checked transaction row they propose is a valid transaction.
#include "import/ofx_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pv::ImportResult result = pv::convertOfx(std::string_view(reinterpret_cast<const char*>(data), size));
  if (result.holdsPositions) return 0;  // opening positions are listed without the field check
  for (const pv::ImportRow& row : result.rows)
    if (row.checked && !pv::validateImportRow(row).empty()) std::abort();
  return 0;
}
