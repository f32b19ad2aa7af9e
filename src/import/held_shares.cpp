#include "import/held_shares.h"

#include "accounting/position_engine.h"

#include <cmath>

namespace pv {

double sharesHeldAt(const Node& portfolio, const std::string& symbol, DayNumber through) {
  if (through <= 0) return 0;  // before any date: 0 would ask the engine for everything
  const PortfolioResult result = computePortfolio(portfolio, through);
  const auto it = result.positions.find(symbol);
  if (it == result.positions.end() || std::fabs(it->second.shares) < 1e-9) return 0;
  return it->second.shares;
}

}  // namespace pv
