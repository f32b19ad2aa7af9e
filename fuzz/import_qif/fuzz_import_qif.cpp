// Any decoded text as a QIF file: the reader never crashes, and every checked row it proposes
// is a valid transaction.
#include "import/qif_reader.h"
#include "model/text_decode.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = pv::decodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (pv::DateOrder order : {pv::DateOrder::monthDayYear, pv::DateOrder::dayMonthYear}) {
    const pv::ImportResult result = pv::convertQif(text, order);
    for (const pv::ImportRow& row : result.rows)
      if (row.checked && !pv::validateImportRow(row).empty()) std::abort();
  }
  return 0;
}
