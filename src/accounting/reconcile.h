#pragma once
#include "model/records.h"

#include <string>
#include <vector>

namespace pv {

// One position as the broker's own file states it.
struct BrokerHolding {
  std::string symbol;
  double shares = 0;      // negative for a short position
  double cost = 0;
  bool costKnown = false; // holdings files without a cost column give only a market value
};

enum class ReconcileStatus { match, shares, cost, onlyOurs, onlyBroker };

struct ReconcileRow {
  std::string symbol;
  double ourShares = 0;
  double ourCost = 0;     // lot basis
  size_t ourLots = 0;
  double brokerShares = 0;
  double brokerCost = 0;
  bool brokerCostKnown = false;
  ReconcileStatus status = ReconcileStatus::match;
};

struct Reconciliation {
  DayNumber asOf = 0;
  std::vector<ReconcileRow> rows;  // by symbol
};

// Holds the portfolio's positions as of `asOf` against the broker's. Shares differ beyond half a
// thousandth of a share (brokers round fractions); cost differs beyond one cent per lot or
// 0.01 %, whichever is larger, and only where the broker states a cost.
Reconciliation reconcile(const Node& portfolio, const std::vector<BrokerHolding>& broker, DayNumber asOf);

// "match", "shares", "cost", "onlyOurs" or "onlyBroker".
const char* reconcileStatusKey(ReconcileStatus status);

}  // namespace pv
