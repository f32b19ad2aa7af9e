/*
 * Builds the deposit or withdrawal that balances a Quicken transfer action, whose cash moved to or
 * from another account. The row's type picks how the cash value is found. The value is rounded to
 * cents, and its sign sets the direction of the new row, which copies the source row's date,
 * account, file text, line and checked state.
 */
#include "import/cash_side_row.h"

#include <cmath>

namespace pv {

std::optional<ImportRow> makeCashSideRow(const ImportRow& row, double givenAmount) {
  using T = TransactionType;
  const Transaction& t = row.transaction;
  double value = 0;
  switch (t.type) {
    case T::buy:
    // Buys use the file's amount when positive, else shares × price + fees. 10 shares at 5 with a
    // fee of 1 gives -51.
    case T::buytocover: value = -(givenAmount > 0 ? givenAmount : t.shares * t.price + t.fees); break;
    case T::sell:
    case T::shortsell: value = givenAmount > 0 ? givenAmount : t.shares * t.price - t.fees; break;
    case T::dividend:
    case T::distribution:
    case T::interest: value = t.amount; break;
    case T::fee: value = -t.amount; break;
    default: return std::nullopt;
  }
  // Rounds to cents. The negated test below also turns away NaN.
  value = std::round(value * 100) / 100;
  if (!(std::fabs(value) >= 1e-9)) return std::nullopt;
  ImportRow cash;
  cash.transaction.date = t.date;
  cash.account = row.account;
  cash.inFile = row.inFile;
  cash.line = row.line;
  cash.checked = row.checked;
  // A positive value (sale proceeds, income) left for another account, so it is listed as a
  // withdrawal. A buy's negative value came in from one, so it is listed as a deposit.
  const bool leaves = value > 0;
  cash.transaction.type = leaves ? T::withdrawal : T::deposit;
  cash.transaction.amount = std::fabs(value);
  cash.transaction.note = (leaves ? "Cash to another account (" : "Cash from another account (") + row.inFile.str() + ")";
  if (!row.checked) cash.importNote = "Cash side of line " + std::to_string(row.line) + ": check it together with that row";
  return cash;
}

}  // namespace pv
