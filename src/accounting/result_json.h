#pragma once
#include "accounting/position.h"

#include <nlohmann/json.hpp>

namespace pv {

// An engine result as one JSON object with the records' own field names; dates as
// "YYYY-MM-DD" ("" for none), pieces carrying their holding period as "longTerm".
nlohmann::json portfolioResultJson(const PortfolioResult& result);

}  // namespace pv
