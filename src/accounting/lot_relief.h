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
  // The lots of one side in the method's order, handed out one at a time: a sale usually takes
  // a few lots of many, so an unsorted set becomes a heap rather than being sorted whole.
  void orderCandidates(const std::vector<Lot>& lots, Side side, LotMethod method);
  bool nextCandidate(std::uint32_t& index);
  bool before(std::uint32_t a, std::uint32_t b) const;

  std::vector<std::uint32_t> m_order;
  size_t m_next = 0;        // into m_order while it is sorted
  bool m_asHeap = false;
  std::vector<double> m_keys;
  std::vector<char> m_emptied;
};

}  // namespace pv
