// Any bytes as a broker CSV: splitting, layout detection under every requested layout and the
// conversion never crash, and every checked row they propose is a valid transaction.
#include "import/csv_convert.h"
#include "import/import_layout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pv::CsvTable table = pv::readCsv(bytes);
  // The first byte picks the requested layout, so each layout's detection gets exercised.
  const auto& names = pv::layoutNames();
  const std::string name = size > 0 && data[0] % (names.size() + 1) < names.size() ? names[data[0] % (names.size() + 1)]
                                                                                    : std::string();
  pv::ImportLayout layout = pv::detectLayout(table, name);
  for (int pass = 0; pass < 2; ++pass) {
    const pv::ImportResult result = pv::convertCsv(table, layout);
    for (const pv::ImportRow& row : result.rows)
      if (row.checked && !pv::validateImportRow(row).empty()) std::abort();
    layout.skipMoneyMarket = !layout.skipMoneyMarket;
    layout.decimalComma = !layout.decimalComma;
  }
  return 0;
}
