#pragma once
#include "model/records.h"

#include <string_view>

namespace pv {

struct ActionClass {
  bool recognized = false;
  TransactionType type = TransactionType::buy;
  DistributionKind dist = DistributionKind::cglong;
  bool splitAsShares = false;  // a split given as shares added rather than a ratio
};

// Reads a broker's or Quicken's action text ("YOU BOUGHT", "REINVESTMENT", "CDIV", "BuyX").
// Only the text decides; shares and amount (signed, 0 when absent) settle a few ambiguous words.
ActionClass classifyAction(std::string_view action, double shares, double amount);

// Quicken actions whose cash comes from or goes to another account (BuyX, DivX, ...).
bool isQuickenTransferAction(std::string_view action);
// Money market sweeps and bookkeeping lines that are no transactions at all.
bool isIgnoredAction(std::string_view action);
// Option trades, expirations and assignments.
bool isOptionAction(std::string_view action);

}  // namespace pv
