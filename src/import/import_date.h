#pragma once
#include "import/import_layout.h"
#include "model/day_number.h"

#include <string_view>

namespace pv {

// Reads a date as brokers write it ("01/05/2024", "5-Jan-24", "2024-01-05T14:30:00",
// "01/05/2024 as of 01/03/2024"); 0 when the text is no date.
DayNumber parseImportDate(std::string_view text, DateOrder order);

}  // namespace pv
