#pragma once
#include "model/day_number.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pv {

// One open purchase (or short sale) of a symbol.
struct Lot {
  std::int64_t txnId = 0;        // the transaction that opened it; what a LotPick names
  std::int64_t portfolioId = 0;
  DayNumber date = 0;            // acquisition date
  double shares = 0;             // negative for a short lot
  double cost = 0;               // long: cost with fees; short: minus the net proceeds
};

// The piece of one lot closed by one sell or buy-to-cover. Gain = proceeds - cost.
struct RealizedLot {
  std::string symbol;
  std::int64_t portfolioId = 0;
  std::int64_t closeTxnId = 0;
  std::int64_t lotId = 0;        // the transaction that opened the lot; a LotPick names it so
  DayNumber openDate = 0;
  DayNumber closeDate = 0;
  double shares = 0;             // always positive
  double cost = 0;
  double proceeds = 0;
  bool isShort = false;
};

// One symbol's holding with both cost bases kept side by side.
struct Position {
  std::string symbol;
  double shares = 0;
  double lotCost = 0;
  double avgBasis = 0;           // long average basis minus the open short proceeds
  double shortProceeds = 0;
  double realizedLots = 0;
  double realizedAvg = 0;
  double income = 0;
  double fees = 0;
  DayNumber firstDate = 0;
  std::vector<Lot> lots;         // open lots in opening order
};

struct PortfolioResult {
  std::map<std::string, Position> positions;
  std::vector<RealizedLot> realized;  // in processing order
  double cash = 0;
  double interest = 0;                // interest without a symbol
  double netDeposits = 0;
  std::vector<std::string> warnings;
};

}  // namespace pv
