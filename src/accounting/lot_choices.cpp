/*
 * Helps a sale choose which lots it closes. openLotsOn replays a stripped copy of the portfolio
 * through computePortfolio to find the lots open on a date. The pickCheckedLots overloads turn the
 * user's checked lots into LotPick entries. The second overload keeps earlier picks while they
 * still match the checked set and the share count.
 */
#include "accounting/lot_choices.h"

#include "accounting/position_engine.h"

#include <algorithm>
#include <cmath>

namespace pv {

std::vector<Lot> openLotsOn(const Node& portfolio, std::int64_t leaveOut, DayNumber date, const std::string& symbol,
                            bool shortLots) {
  // The copy carries only the id, kind, both methods, the cash flag and the filtered transactions;
  // every other field of Node stays default.
  Node copy;
  copy.id = portfolio.id;
  copy.kind = NodeKind::portfolio;
  copy.lotMethod = portfolio.lotMethod;
  copy.costMethod = portfolio.costMethod;
  copy.trackCash = portfolio.trackCash;
  for (const Transaction& t : portfolio.transactions)
    if (leaveOut == 0 || t.id != leaveOut) copy.transactions.push_back(t);
  const PortfolioResult result = computePortfolio(copy, date);
  std::vector<Lot> lots;
  const auto position = result.positions.find(symbol);
  if (position == result.positions.end()) return lots;
  for (const Lot& lot : position->second.lots)
    if ((lot.shares < 0) == shortLots && std::fabs(lot.shares) > 1e-12) lots.push_back(lot);
  return lots;
}

std::vector<LotPick> pickCheckedLots(const std::vector<Lot>& lots, const std::set<std::int64_t>& checked,
                                     double shares, double& unassigned) {
  std::vector<LotPick> picks;
  unassigned = shares;
  // Lots are walked in the order given. For example, with checked lots of 100 and 50 shares and a
  // sale of 120, the picks are 100 and 20 and unassigned ends at 0. With only the 50 checked,
  // unassigned ends at 70.
  for (const Lot& lot : lots) {
    if (unassigned <= 1e-9) break;
    if (!checked.count(lot.txnId)) continue;
    const double taken = std::min(std::fabs(lot.shares), unassigned);
    picks.push_back({lot.txnId, taken});
    unassigned -= taken;
  }
  return picks;
}

std::vector<LotPick> pickCheckedLots(const std::vector<Lot>& lots, const std::set<std::int64_t>& checked,
                                     double shares, const std::vector<LotPick>& chosen, double& unassigned) {
  std::set<std::int64_t> chosenLots;
  double chosenShares = 0;
  for (const LotPick& pick : chosen) {
    chosenLots.insert(pick.lot);
    chosenShares += pick.shares;
  }
  // For example, chosen {A:30, B:20} with checked {A, B} is kept for a sale of 50 shares. For 60
  // shares, or with only A checked, the picks are rebuilt top-down.
  if (chosen.empty() || chosenLots != checked || std::fabs(chosenShares - shares) > 1e-9)
    return pickCheckedLots(lots, checked, shares, unassigned);
  unassigned = 0;
  return chosen;
}

}  // namespace pv
