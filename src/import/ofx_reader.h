#pragma once
#include "import/import_result.h"

#include <string_view>

namespace pv {

// Reads the investment statements of an OFX or QFX download (raw file bytes): their
// transactions, or their holdings as opening positions when no transactions are given.
// Bank and credit card statements are refused with a message.
ImportResult convertOfx(std::string_view bytes);
// Only the holdings of the statements, even when they list transactions too.
ImportResult convertOfxHoldings(std::string_view bytes);

}  // namespace pv
