#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <set>
#include <string>
#include <vector>

namespace pv {

// The open lots of one side of a symbol on a date, replayed from the portfolio without the
// transaction being edited (id 0: nothing left out), so that the sale never sees itself.
std::vector<Lot> openLotsOn(const Node& portfolio, std::int64_t leaveOut, DayNumber date, const std::string& symbol,
                            bool shortLots);

// The lot picks of a sale: the checked lots top-down, each giving what it holds until the
// shares are assigned. `unassigned` gets the shares no checked lot could take.
std::vector<LotPick> pickCheckedLots(const std::vector<Lot>& lots, const std::set<std::int64_t>& checked,
                                     double shares, double& unassigned);
// The same, except that picks a lot method chose in the sale preview are kept as they are while
// the checked lots and the shares are still theirs: top-down would take a partly sold lot in
// full and another in part, which is not what the method showed.
std::vector<LotPick> pickCheckedLots(const std::vector<Lot>& lots, const std::set<std::int64_t>& checked,
                                     double shares, const std::vector<LotPick>& chosen, double& unassigned);

}  // namespace pv
