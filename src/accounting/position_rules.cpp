/*
 * Applies one transaction to one symbol's position and keeps two cost views side by side. Lot cost
 * is held per lot and relieved through LotRelief by the portfolio's lot method. Average basis is a
 * running total relieved pro rata. Long lots carry positive shares and cost. A short sale opens a
 * lot with negative shares and negative net proceeds, and shortProceeds holds the proceeds still
 * open. A sale or cover beyond what is held adds a warning to the shared result and is capped.
 * Relieved lots append realized pieces, which relieveLong and relieveShort then complete with the
 * closing id, date and proceeds or cost. After lots change, shares and lotCost are recomputed and
 * snapped to zero when isZero holds.
 */
#include "accounting/position_rules.h"

#include "model/number_format.h"

#include <cmath>

namespace pv {
namespace {

constexpr double kZero = 1e-9;
// A sale or cover may exceed the shares held by up to this much without raising a warning, so
// rounding residue in fractional shares stays quiet.
constexpr double kShareSlack = 1e-6;

double longShares(const Position& p) {
  double held = 0;
  for (const Lot& lot : p.lots)
    if (lot.shares > 0) held += lot.shares;
  return held;
}

double shortShares(const Position& p) {
  double held = 0;
  for (const Lot& lot : p.lots)
    if (lot.shares < 0) held += -lot.shares;
  return held;
}

bool hasShortLot(const Position& p) {
  for (const Lot& lot : p.lots)
    if (lot.shares < 0) return true;
  return false;
}

// Produces text made of the verb, the share count trimmed to 6 decimals, the symbol, "on" with the
// formatted date, the held text and held count, then the tail.
std::string oversoldWarning(const char* verb, double shares, const Transaction& t, const char* heldText,
                            double held, const char* tail) {
  return std::string(verb) + " " + formatTrimmed(shares, 6) + " " + t.symbol + " on " + formatDate(t.date) + " " +
         heldText + " " + formatTrimmed(held, 6) + "." + tail;
}

}  // namespace

void PositionRules::apply(OpenPosition& open, const Transaction& t) {
  Position& p = open.position;
  const double s = t.shares;
  switch (t.type) {
    case TransactionType::buy:
      if (s > 0) {
        // Fees go into the lot cost and the average basis and are also totaled in fees. For
        // example, 10 shares at 20 with a fee of 5 open a lot costing 205.
        const double cost = s * t.price + t.fees;
        openLot(open, t, s, cost, t.date);
        p.avgBasis += cost;
        p.fees += t.fees;
      }
      break;
    case TransactionType::reinvest:
      if (s > 0) {
        // A reinvestment uses its stated amount when positive, else shares times price. The
        // reinvested sum counts as basis and also as income.
        const double reinvested = t.amount > 0 ? t.amount : s * t.price;
        openLot(open, t, s, reinvested + t.fees, t.date);
        p.avgBasis += reinvested + t.fees;
        p.fees += t.fees;
        p.income += reinvested;
      }
      break;
    case TransactionType::sharesin:
      if (s > 0) {
        // The lot carries basisDate when it is nonzero, else the transaction date. That date also
        // drives firstDate in openLot.
        openLot(open, t, s, t.amount + t.fees, t.basisDate != 0 ? t.basisDate : t.date);
        p.avgBasis += t.amount + t.fees;
        p.fees += t.fees;
      }
      break;
    case TransactionType::sell:
    case TransactionType::sharesout: relieveLong(open, t); break;
    case TransactionType::dividend:
    case TransactionType::interest: p.income += t.amount; break;
    case TransactionType::distribution:
      if (t.dist == DistributionKind::roc)
        returnOfCapital(open, t.amount);
      else
        p.income += t.amount;
      break;
    case TransactionType::split: split(open, t.ratio); break;
    case TransactionType::fee: p.fees += std::fabs(t.amount); break;
    case TransactionType::shortsell:
      if (s > 0) {
        // For example, shorting 10 at 50 with a fee of 5 opens a lot of -10 shares costing -495.
        // It also adds 495 to shortProceeds and takes 495 off avgBasis.
        const double net = s * t.price - t.fees;
        openLot(open, t, -s, -net, t.date);
        p.shortProceeds += net;
        p.avgBasis -= net;
        p.fees += t.fees;
      }
      break;
    case TransactionType::buytocover: relieveShort(open, t); break;
    // These types change only cash, which Replay handles.
    case TransactionType::deposit:
    case TransactionType::withdrawal: break;
  }
}

void PositionRules::openLot(OpenPosition& open, const Transaction& t, double shares, double cost, DayNumber date) {
  Position& p = open.position;
  p.lots.push_back(Lot{t.id, m_portfolioId, date, shares, cost});
  if (p.firstDate == 0 || p.firstDate > date) p.firstDate = date;
  // Appending keeps the left-to-right sums exact, the same as adding every lot again.
  open.shareSum += shares;
  open.costSum += cost;
  const bool zero = isZero(open.shareSum);
  p.shares = zero ? 0.0 : open.shareSum;
  p.lotCost = zero ? 0.0 : open.costSum;
}

// Sums every lot from scratch. It is needed after lots are relieved, re-costed or rescaled, when
// the running sums no longer match the lots.
void PositionRules::settleTotals(OpenPosition& open) {
  Position& p = open.position;
  open.shareSum = 0;
  open.costSum = 0;
  for (const Lot& lot : p.lots) {
    open.shareSum += lot.shares;
    open.costSum += lot.cost;
  }
  const bool zero = isZero(open.shareSum);
  p.shares = zero ? 0.0 : open.shareSum;
  p.lotCost = zero ? 0.0 : open.costSum;
}

void PositionRules::relieveLong(OpenPosition& open, const Transaction& t) {
  Position& p = open.position;
  const bool isSale = t.type == TransactionType::sell;
  // Only long lots count here, so short lots never absorb a sale.
  const double held = longShares(p);
  double s = t.shares;
  if (s > held + kShareSlack) {
    m_result.warnings.push_back(isSale ? oversoldWarning("Sold", s, t, "but held", held,
                                                         " (To sell shares you don't own, use Sell Short.)")
                                       : oversoldWarning("Removed", s, t, "but held", held, ""));
    s = held;
  }
  // The negated test also stops on NaN as well as on a zero or negative count.
  if (!(s > 0)) return;

  // avgBasis also carries -shortProceeds for open shorts, so adding shortProceeds back isolates
  // the long basis. For example, a long basis of 1000 over 100 held shares, selling 25, gives
  // averageCost 250 and leaves avgBasis at 750.
  const double perShare = held > 0 ? (p.avgBasis + p.shortProceeds) / held : 0.0;
  const double averageCost = perShare * s;
  const size_t firstPiece = m_result.realized.size();
  const double lotCost = m_relief.relieve(p, s, LotRelief::Side::longLots, t.lots, m_method, m_result.realized);
  p.avgBasis -= averageCost;
  // Keeps the long part of avgBasis from going below zero.
  if (p.avgBasis + p.shortProceeds < 0) p.avgBasis = -p.shortProceeds;

  if (isSale) {
    const double net = s * t.price - t.fees;
    p.realizedLots += net - lotCost;
    p.realizedAvg += net - averageCost;
    p.fees += t.fees;
    for (size_t i = firstPiece; i < m_result.realized.size(); ++i) {
      RealizedLot& piece = m_result.realized[i];
      piece.closeTxnId = t.id;
      piece.closeDate = t.date;
      // Each piece gets net proceeds in proportion to its shares. For example, net 990 for a
      // 30-share sale gives a 10-share piece 330.
      piece.proceeds = net * piece.shares / s;
    }
  } else {
    // Removing shares closes lots without realizing anything, so the pieces relieve just appended
    // are dropped.
    m_result.realized.resize(firstPiece);
  }

  settleTotals(open);
  // With no long shares left, avgBasis keeps only the short part, so no long residue lingers.
  if (p.lots.empty() || longShares(p) <= kZero) p.avgBasis = -p.shortProceeds;
}

void PositionRules::relieveShort(OpenPosition& open, const Transaction& t) {
  Position& p = open.position;
  const double shortHeld = shortShares(p);
  double s = t.shares;
  if (s > shortHeld + kShareSlack) {
    m_result.warnings.push_back(oversoldWarning("Covered", s, t, "but was short", shortHeld, ""));
    s = shortHeld;
  }
  if (!(s > 0)) return;

  // Cover cost includes fees and is spread over the pieces by shares. The amount relieve returns
  // for the short lots is booked against it.
  const double coverCost = s * t.price + t.fees;
  const size_t firstPiece = m_result.realized.size();
  const double proceeds = m_relief.relieve(p, s, LotRelief::Side::shortLots, t.lots, m_method, m_result.realized);
  for (size_t i = firstPiece; i < m_result.realized.size(); ++i) {
    RealizedLot& piece = m_result.realized[i];
    piece.closeTxnId = t.id;
    piece.closeDate = t.date;
    piece.cost = coverCost * piece.shares / s;
  }

  // For example, with shortProceeds of 500 over 10 short shares, covering 4 moves 200 from
  // shortProceeds back into avgBasis.
  const double averageProceeds = shortHeld > 0 ? s * p.shortProceeds / shortHeld : 0.0;
  // Once no short lot remains, all remaining shortProceeds move back, so none is left open.
  if (p.lots.empty() || !hasShortLot(p)) {
    p.avgBasis += p.shortProceeds;
    p.shortProceeds = 0;
  } else {
    p.shortProceeds -= averageProceeds;
    p.avgBasis += averageProceeds;
  }
  p.realizedLots += proceeds - coverCost;
  p.realizedAvg += averageProceeds - coverCost;
  p.fees += t.fees;
  settleTotals(open);
}

void PositionRules::returnOfCapital(OpenPosition& open, double amount) {
  Position& p = open.position;
  const double held = longShares(p);
  // With no long shares, the whole amount is realized in both views.
  if (p.lots.empty() || held <= kZero) {
    p.realizedLots += amount;
    p.realizedAvg += amount;
    return;
  }
  double excess = 0;
  for (Lot& lot : p.lots) {
    if (!(lot.shares > 0)) continue;
    // Each long lot takes a share of the amount by its share count. Any part beyond the lot's cost
    // zeroes the lot and is realized. For example, 100 over lots of 40 and 60 shares costing 30
    // and 200 gives shares of 40 and 60. The first lot goes to 0 with 10 realized, and the second
    // drops to 140.
    const double share = lot.shares * amount / held;
    if (lot.cost < share) {
      excess += share - lot.cost;
      lot.cost = 0;
    } else {
      lot.cost -= share;
    }
  }
  p.realizedLots += excess;
  const double basis = p.avgBasis + p.shortProceeds;
  // The average view applies the same cap to the position as a whole. For example, a basis of 50
  // and an amount of 80 realize 30 and lower avgBasis by 50.
  const double beyondBasis = amount > basis ? amount - basis : 0.0;
  p.realizedAvg += beyondBasis;
  p.avgBasis -= amount - beyondBasis;
  settleTotals(open);
}

void PositionRules::split(OpenPosition& open, double ratio) {
  // A non-positive or NaN ratio is ignored. Only share counts scale, so lot costs stay as they
  // were.
  if (!(ratio > 0)) return;
  for (Lot& lot : open.position.lots) lot.shares *= ratio;
  settleTotals(open);
}

}  // namespace pv
