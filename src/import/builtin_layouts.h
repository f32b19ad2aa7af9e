#pragma once
#include "import/import_layout.h"

#include <string_view>
#include <utility>
#include <vector>

namespace pv {

// A broker export the reader knows by its header wording.
struct BuiltInLayout {
  std::string_view name;
  bool holdsPositions = false;
  std::vector<std::string_view> requiredHeaders;  // normalised; all must be in one row
  std::vector<std::pair<std::string_view, ColumnRole>> columnMap;  // normalised header -> role
};

// In the order detection tries them.
const std::vector<BuiltInLayout>& builtInLayouts();

extern const char* const kQuickenCsvLayoutName;
extern const char* const kVanguardTransactionsLayoutName;
extern const char* const kFidelityHistoryLayoutName;

}  // namespace pv
