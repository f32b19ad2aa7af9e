#pragma once
#include "model/records.h"

#include <string>

namespace pv {

// Shares of the symbol a portfolio holds at the end of the day (long positive, short negative),
// replayed in (date, id) order with sales and covers capped at what is held, as lots are
// relieved. What the commit asks when it turns "shares added" into a split ratio.
double sharesHeldAt(const Node& portfolio, const std::string& symbol, DayNumber through);

}  // namespace pv
