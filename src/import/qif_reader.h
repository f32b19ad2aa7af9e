#pragma once
#include "import/import_layout.h"
#include "import/import_result.h"

#include <string_view>

namespace pv {

// Reads the investment transactions of a Quicken Interchange Format file (already decoded to
// UTF-8); bank, category and other sections are read past. Bad content never stops it.
ImportResult convertQif(std::string_view text, DateOrder order);

}  // namespace pv
