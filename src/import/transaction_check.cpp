/*
 * Applies field rules in a fixed order: date, symbol, shares and price, fees, amount, reinvest,
 * split and lot picks. Only the message of the first rule that fails is returned. The three
 * helpers group transaction types by what they must carry.
 */
#include "import/transaction_check.h"

#include <cmath>

namespace pv {
namespace {

// Types that move shares and so need a positive share count.
bool needsShares(TransactionType type) {
  using T = TransactionType;
  switch (type) {
    case T::buy: case T::sell: case T::reinvest: case T::sharesin: case T::sharesout: case T::shortsell:
    case T::buytocover:
      return true;
    default:
      return false;
  }
}

// A negative price is refused only for these four types.
bool isTrade(TransactionType type) {
  using T = TransactionType;
  return type == T::buy || type == T::sell || type == T::shortsell || type == T::buytocover;
}

// Cash types, which need an amount that is not zero; either sign is accepted.
bool needsAmount(TransactionType type) {
  using T = TransactionType;
  switch (type) {
    case T::dividend: case T::distribution: case T::interest: case T::fee: case T::deposit: case T::withdrawal:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string checkTransactionFields(const Transaction& t) {
  if (t.date == 0) return "Enter a valid date.";
  if (isSecurityType(t.type) && t.symbol.empty()) return "Enter a symbol.";
  if (needsShares(t.type)) {
    // Written as `!(x > 0)` so that NaN fails too.
    if (!(t.shares > 0)) return "Enter the number of shares (more than 0).";
    if (isTrade(t.type) && t.price < 0) return "The price can't be negative.";
  }
  if (t.fees < 0) return "Fees can't be negative.";
  if (needsAmount(t.type) && !(std::fabs(t.amount) >= 1e-9)) return "Enter the amount.";
  // A reinvestment passes with either a positive amount or a positive price.
  if (t.type == TransactionType::reinvest && !(t.amount > 0) && !(t.price > 0))
    return "Enter the amount reinvested or the price.";
  if (t.type == TransactionType::split && !(t.ratio > 0))
    return "Enter the split ratio (new shares for each old share, e.g. 2 for a 2-for-1 split).";
  double picked = 0;
  for (const LotPick& pick : t.lots) {
    if (!(pick.shares > 0)) return "Lot share counts must be more than 0.";
    picked += pick.shares;
  }
  // The picked lots must add up to the shares within 1e-6. Example: lots of 3 and 2 against 5
  // shares pass, but 3 and 1.9 fail.
  if (!t.lots.empty() && std::fabs(picked - t.shares) > 1e-6) {
    return t.type == TransactionType::buytocover
               ? "The shares taken from the selected short lots must add up to the shares covered."
               : "The shares taken from the selected lots must add up to the shares sold.";
  }
  return {};
}

}  // namespace pv
