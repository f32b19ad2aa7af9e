#include "import/held_shares.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv {

double sharesHeldAt(const Node& portfolio, const std::string& symbol, DayNumber through) {
  std::vector<const Transaction*> ordered;
  for (const Transaction& t : portfolio.transactions)
    if (t.symbol == symbol && t.date <= through) ordered.push_back(&t);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Transaction* a, const Transaction* b) { return transactionBefore(*a, *b); });
  double longShares = 0, shortShares = 0;
  for (const Transaction* t : ordered) {
    const double s = t->shares;
    switch (t->type) {
      case TransactionType::buy:
      case TransactionType::reinvest:
      case TransactionType::sharesin:
        if (s > 0) longShares += s;
        break;
      case TransactionType::sell:
      case TransactionType::sharesout:
        if (s > 0) longShares -= std::min(s, longShares);
        break;
      case TransactionType::shortsell:
        if (s > 0) shortShares += s;
        break;
      case TransactionType::buytocover:
        if (s > 0) shortShares -= std::min(s, shortShares);
        break;
      case TransactionType::split:
        if (t->ratio > 0) {
          longShares *= t->ratio;
          shortShares *= t->ratio;
        }
        break;
      default:
        break;
    }
    if (longShares < 1e-9) longShares = 0;
    if (shortShares < 1e-9) shortShares = 0;
  }
  const double held = longShares - shortShares;
  return std::fabs(held) < 1e-9 ? 0 : held;
}

}  // namespace pv
