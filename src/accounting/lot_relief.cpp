/*
 * Takes sold or covered shares out of a position's open lots. relieve first follows the explicit
 * picks, each capped by the shares still to relieve and by what the named lot holds on the
 * requested side. Any shares left are taken from that side's lots in lot-method order, which
 * orderCandidates prepares and nextCandidate hands out. takeFromLot reduces a lot and its cost
 * proportionally. Emptied lots are only flagged during the call, so indexes stay valid, and are
 * compacted out at the end. The buffers m_order, m_keys and m_emptied are reused from call to
 * call.
 */
#include "accounting/lot_relief.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// Below this, remaining shares count as fully relieved and a lot counts as empty.
constexpr double kShareEpsilon = 1e-9;

bool onSide(const Lot& lot, LotRelief::Side side) {
  // A lot with zero shares belongs to neither side.
  return side == LotRelief::Side::longLots ? lot.shares > 0 : lot.shares < 0;
}

double available(const Lot& lot, LotRelief::Side side) {
  return onSide(lot, side) ? std::fabs(lot.shares) : 0.0;
}

// Cost per share of a long lot, proceeds per share of a short lot (both signs cancel).
double perShare(const Lot& lot) { return std::fabs(lot.shares) <= 1e-12 ? 0.0 : lot.cost / lot.shares; }

// Sort key under which every method is ascending; ties fall back to opening order.
double sortKey(const Lot& lot, LotRelief::Side side, LotMethod method) {
  const bool isLong = side == LotRelief::Side::longLots;
  switch (method) {
    case LotMethod::fifo: return lot.date;
    case LotMethod::lifo: return -static_cast<double>(lot.date);
    // Negating turns "highest first" into an ascending key. For example, long lots at 10 and 12
    // per share get keys -10 and -12, so the 12 lot goes first.
    case LotMethod::hifo: return isLong ? -perShare(lot) : perShare(lot);
    case LotMethod::lofo: return isLong ? perShare(lot) : -perShare(lot);
  }
  // Reached only for a method outside the listed cases, which is then ordered as FIFO.
  return lot.date;
}

// A strict weak order even when a key is NaN (damaged input must not break the sort).
bool keyBefore(double a, double b) {
  // NaN keys sort after every number. Two NaNs compare equal and fall back to index order.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Takes x shares (0 < x <= available) from one lot; returns the relieved cost or proceeds and
// whether the lot is now empty.
double takeFromLot(Lot& lot, double x, bool& emptied) {
  const bool isLong = lot.shares > 0;
  // q and k are the positive share count and positive cost or proceeds for both sides, so one
  // formula relieves either side.
  const double q = isLong ? lot.shares : -lot.shares;
  const double k = isLong ? lot.cost : -lot.cost;
  // For example, a long lot of 100 shares costing 1500 relieves 600 when 40 are taken, leaving 60
  // shares at 900. A short lot of -100 shares with cost -2000 relieves 800, leaving -60 shares at
  // -1200.
  const double relieved = k * x / q;
  if (isLong) {
    const double left = q - x;
    emptied = left < kShareEpsilon;
    // An emptied lot is zeroed outright so no rounding residue stays behind; with zero shares it
    // no longer counts as on either side.
    lot.shares = emptied ? 0.0 : left;
    lot.cost = emptied ? 0.0 : lot.cost - relieved;
  } else {
    const double left = -q + x;
    emptied = left > -kShareEpsilon;
    lot.shares = emptied ? 0.0 : left;
    lot.cost = emptied ? 0.0 : lot.cost + relieved;
  }
  return relieved;
}

}  // namespace

// Equal keys fall back to the lot index, which is opening order because lots are kept that way.
bool LotRelief::before(std::uint32_t a, std::uint32_t b) const {
  if (keyBefore(m_keys[a], m_keys[b])) return true;
  if (keyBefore(m_keys[b], m_keys[a])) return false;
  return a < b;
}

void LotRelief::orderCandidates(const std::vector<Lot>& lots, Side side, LotMethod method) {
  m_order.clear();
  // Sized for every lot so keys can be looked up by lot index, though only the lots on the side
  // are filled.
  m_keys.resize(lots.size());
  for (std::uint32_t i = 0; i < lots.size(); ++i) {
    if (!onSide(lots[i], side)) continue;
    m_order.push_back(i);
    m_keys[i] = sortKey(lots[i], side, method);
  }
  m_next = 0;
  // Lots are usually opened in date order, so FIFO mostly finds them sorted already.
  const auto inOrder = [this](std::uint32_t a, std::uint32_t b) { return before(a, b); };
  // An already ordered list is handed out front to back. Otherwise a heap with the reversed
  // comparison keeps the smallest key at the front, so only the lots actually consumed pay for
  // ordering.
  m_asHeap = !std::is_sorted(m_order.begin(), m_order.end(), inOrder);
  if (m_asHeap) std::make_heap(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) { return before(b, a); });
}

bool LotRelief::nextCandidate(std::uint32_t& index) {
  if (!m_asHeap) {
    if (m_next == m_order.size()) return false;
    index = m_order[m_next++];
    return true;
  }
  if (m_order.empty()) return false;
  // pop_heap moves the smallest remaining key to the back, where it is taken off.
  std::pop_heap(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) { return before(b, a); });
  index = m_order.back();
  m_order.pop_back();
  return true;
}

double LotRelief::relieve(Position& position, double shares, Side side, const std::vector<LotPick>& picks,
                          LotMethod method, std::vector<RealizedLot>& pieces) {
  std::vector<Lot>& lots = position.lots;
  // One flag per lot, so removal can wait until all index-based work is done.
  m_emptied.assign(lots.size(), 0);
  bool anyEmptied = false;
  double remaining = shares;
  double relievedTotal = 0;

  const auto take = [&](std::uint32_t index, double x) {
    Lot& lot = lots[index];
    RealizedLot piece;
    piece.symbol = position.symbol;
    piece.portfolioId = lot.portfolioId;
    piece.lotId = lot.txnId;
    piece.openDate = lot.date;
    piece.shares = x;
    piece.isShort = side == Side::shortLots;
    bool emptied = false;
    const double relieved = takeFromLot(lot, x, emptied);
    (piece.isShort ? piece.proceeds : piece.cost) = relieved;
    pieces.push_back(std::move(piece));
    relievedTotal += relieved;
    remaining -= x;
    if (emptied) {
      m_emptied[index] = 1;
      anyEmptied = true;
    }
  };

  for (const LotPick& pick : picks) {
    // Written as !(x > eps) so that a NaN remainder also stops the loop.
    if (!(remaining > kShareEpsilon)) break;
    // Picks with zero, negative or NaN shares are skipped.
    if (!(pick.shares > 0)) continue;
    const auto found = std::find_if(lots.begin(), lots.end(),
                                    [&](const Lot& lot) { return lot.txnId == pick.lot && onSide(lot, side); });
    if (found == lots.end()) continue;
    // For example, with 30 remaining, a pick of 50 and a lot holding 20, the take is 20.
    const double x = std::min({remaining, pick.shares, available(*found, side)});
    if (x > 0) take(static_cast<std::uint32_t>(found - lots.begin()), x);
  }

  // Lots already reduced by picks stay candidates with what they have left; emptied ones have zero
  // shares and are left out by onSide.
  if (remaining > kShareEpsilon) {
    orderCandidates(lots, side, method);
    std::uint32_t index = 0;
    while (remaining > kShareEpsilon && nextCandidate(index)) {
      const double x = std::min(remaining, available(lots[index], side));
      if (x > 0) take(index, x);
    }
  }

  // Compaction keeps the surviving lots in opening order. If the lots cannot cover every share,
  // the return value covers only what was relieved.
  if (anyEmptied) {
    size_t kept = 0;
    for (size_t i = 0; i < lots.size(); ++i)
      if (!m_emptied[i]) lots[kept++] = lots[i];
    lots.resize(kept);
  }
  return relievedTotal;
}

}  // namespace pv
