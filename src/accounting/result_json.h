#pragma once
// JSON forms of the accounting results, with the records' own field names; dates as
// "YYYY-MM-DD" ("" for none).
#include "accounting/position.h"

#include <nlohmann/json.hpp>

namespace pv {

struct ListRow;

// An engine result as one object; realized pieces carry their holding period as "longTerm".
nlohmann::json portfolioResultJson(const PortfolioResult& result);
// One list row as an object (its kind as the number).
nlohmann::json listRowJson(const ListRow& row);

}  // namespace pv
