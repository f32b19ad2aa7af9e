#pragma once
// JSON forms of the accounting results, with the records' own field names; dates as
// "YYYY-MM-DD" ("" for none).
#include "accounting/position.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace pv {

struct ListRow;

// An engine result as the text of one object; realized pieces carry their holding period as
// "longTerm".
std::string portfolioResultJson(const PortfolioResult& result);
// The same text written to a stream piece by piece.
void writePortfolioResultJson(const PortfolioResult& result, std::ostream& out);
// One list row as an object (its kind as the number).
nlohmann::json listRowJson(const ListRow& row);

}  // namespace pv
