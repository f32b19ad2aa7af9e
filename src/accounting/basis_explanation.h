#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pv {

// One transaction that touched a position, with the position as it stood afterwards.
struct BasisStep {
  std::int64_t txnId = 0;
  std::int64_t portfolioId = 0;
  DayNumber date = 0;
  TransactionType type = TransactionType::buy;
  double shares = 0;
  double amount = 0;          // the transaction's effect on cash
  std::string words;          // what it did to the position, said plainly
  double sharesAfter = 0;
  double lotCostAfter = 0;
  double avgBasisAfter = 0;
  double realizedLots = 0;    // realized by this transaction, lot basis
  double realizedAvg = 0;     // and average basis
};

// What happened to one lot that is still open.
struct LotEvent {
  DayNumber date = 0;
  std::string words;
  double sharesAfter = 0;
  double costAfter = 0;
};

struct LotStory {
  std::int64_t lotId = 0;
  std::int64_t portfolioId = 0;
  std::vector<LotEvent> events;
};

struct BasisExplanation {
  std::vector<BasisStep> steps;     // in processing order, each portfolio after the other
  std::vector<LotStory> openLots;   // in opening order
  // The holding at the end, as the list shows it (summed over a group's portfolios).
  double shares = 0;
  double lotCost = 0;
  double avgBasis = 0;
  double realizedLots = 0;
  double realizedAvg = 0;
};

// Replays `symbol` in a portfolio, or in every portfolio below a group, step by step.
BasisExplanation explainBasis(const Node& node, const std::string& symbol);

}  // namespace pv
