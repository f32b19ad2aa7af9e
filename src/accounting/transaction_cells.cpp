/*
 * Defines the transaction list's column table and formats one transaction into its ten cells.
 * Which cells stay blank depends on the transaction type.
 */
#include "accounting/transaction_cells.h"

#include "model/number_format.h"
#include "model/record_codes.h"

#include <cmath>

namespace pv {
namespace {

bool tradesShares(TransactionType type) {
  switch (type) {
    case TransactionType::buy:
    case TransactionType::sell:
    case TransactionType::shortsell:
    case TransactionType::buytocover: return true;
    default: return false;
  }
}

bool showsShares(TransactionType type) {
  return tradesShares(type) || type == TransactionType::reinvest || type == TransactionType::sharesin ||
         type == TransactionType::sharesout;
}

std::string amountCell(const Transaction& t) {
  // A trade's amount is shares times price, without fees: 10 shares at 25 show 250.
  if (tradesShares(t.type)) return formatMoney(t.shares * t.price);
  // A split shows its ratio followed by " : 1".
  if (t.type == TransactionType::split) return formatTrimmed(t.ratio, 6) + " : 1";
  // Amounts near zero leave the cell blank rather than showing a zero.
  return std::fabs(t.amount) < 1e-9 ? std::string() : formatMoney(t.amount);
}

}  // namespace

const std::array<TransactionColumn, kTransactionColumnCount>& transactionColumns() {
  // The table is built once on the first call; its order must match the cells that
  // transactionCells returns.
  static const std::array<TransactionColumn, kTransactionColumnCount> columns = {{
      {"Date", 80, false},
      {"Portfolio", 110, false},
      {"Type", 90, false},
      {"Symbol", 64, false},
      {"Shares", 74, true},
      {"Price", 70, true},
      {"Fees", 54, true},
      {"Amount", 80, true},
      {"Cash", 84, true},
      {"Note", 180, false},
  }};
  return columns;
}

std::array<std::string, kTransactionColumnCount> transactionCells(const Transaction& t, const std::string& portfolio) {
  // Price is shown only for trades and reinvestments with a positive price, and Cash is blank when
  // the cash effect is near zero.
  const double cash = cashEffect(t);
  return {formatDate(t.date),
          portfolio,
          transactionTypeDisplay(t),
          t.symbol,
          showsShares(t.type) ? formatShares(t.shares) : std::string(),
          (tradesShares(t.type) || t.type == TransactionType::reinvest) && t.price > 0 ? formatPrice(t.price) : std::string(),
          t.fees > 0 ? formatMoney(t.fees) : std::string(),
          amountCell(t),
          std::fabs(cash) < 1e-9 ? std::string() : formatMoney(cash),
          t.note};
}

}  // namespace pv
