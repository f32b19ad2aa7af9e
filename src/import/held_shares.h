#pragma once
#include "model/records.h"

#include <string>

namespace pv {

// Shares of the symbol a portfolio holds at the end of the day (long positive, short negative),
// as the position engine replays them. What the commit asks when it turns "shares added" into a
// split ratio.
double sharesHeldAt(const Node& portfolio, const std::string& symbol, DayNumber through);

}  // namespace pv
