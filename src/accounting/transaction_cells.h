#pragma once
#include "model/records.h"

#include <array>
#include <string>

namespace pv {

constexpr int kTransactionColumnCount = 10;

struct TransactionColumn {
  const char* title;
  int width;  // at 96 dpi
  bool rightAligned;
};
const std::array<TransactionColumn, kTransactionColumnCount>& transactionColumns();
// One row of the transactions list: Date, Portfolio, Type, Symbol, Shares, Price, Fees, Amount, Cash, Note.
std::array<std::string, kTransactionColumnCount> transactionCells(const Transaction& t, const std::string& portfolio);

}  // namespace pv
