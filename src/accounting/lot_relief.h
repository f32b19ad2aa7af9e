#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <cstdint>
#include <vector>

namespace pv {

// Takes shares out of a position's open lots: the transaction's lot picks first, then the
// portfolio's lot method. Keeps its sort buffers between calls so a replay does not allocate
// for every sale.
class LotRelief {
 public:
  enum class Side { longLots, shortLots };

  // Relieves up to `shares` from the lots of one side and appends one piece per lot touched to
  // `pieces` (long: shares and cost; short: shares and proceeds). Emptied lots are removed.
  // Returns the relieved cost (long) or short-sale proceeds (short).
  double relieve(Position& position, double shares, Side side, const std::vector<LotPick>& picks,
                 LotMethod method, std::vector<RealizedLot>& pieces);

 private:
  void orderCandidates(const std::vector<Lot>& lots, Side side, LotMethod method);

  std::vector<std::uint32_t> m_order;
  std::vector<double> m_keys;
  std::vector<char> m_emptied;
};

}  // namespace pv
