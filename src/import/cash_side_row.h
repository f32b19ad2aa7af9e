#pragma once
#include "import/import_result.h"

#include <optional>

namespace pv {

// The deposit or withdrawal that balances a Quicken transfer action (BuyX, SellX, DivX, ...):
// its cash came from or went to another account. givenAmount is the amount the file gives for
// the transfer (0 when none). No row when the type moves no cash or the value rounds to zero.
std::optional<ImportRow> makeCashSideRow(const ImportRow& row, double givenAmount);

}  // namespace pv
