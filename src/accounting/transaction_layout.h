#pragma once
#include "model/records.h"

#include <string>

namespace pv {

// What the transaction dialog shows for one type.
struct TransactionLayout {
  enum class Extra { none, ratio, acquired, kind };
  enum class Lots { none, longLots, shortLots };
  bool shares = false;
  bool price = false;
  bool fees = false;
  const char* amountLabel = nullptr;  // null: no amount field
  Extra extra = Extra::none;
  Lots lots = Lots::none;
  const char* hint = "";
};

const TransactionLayout& transactionLayout(TransactionType type);
// Deposits and withdrawals carry no symbol; interest and fees may.
bool symbolEnabled(TransactionType type);
// Types whose price field is read (and shown).
bool hasPrice(TransactionType type);
// Types that read the amount field on OK.
bool readsAmount(TransactionType type);
// The one-line summary under the note, from the parsed fields.
std::string transactionSummary(TransactionType type, double shares, double price, double fees, double amount);

}  // namespace pv
