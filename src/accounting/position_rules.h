#pragma once
#include "accounting/lot_relief.h"
#include "accounting/position.h"
#include "model/records.h"

#include <cstdint>

namespace pv {

// A position being replayed, with the exact running sums of its lots so that opening a lot
// does not have to add them all up again.
struct OpenPosition {
  Position position;
  double shareSum = 0;
  double costSum = 0;
};

// Applies the effect of one transaction to the position of its symbol.
class PositionRules {
 public:
  PositionRules(PortfolioResult& result, LotMethod method, std::int64_t portfolioId)
      : m_result(result), m_method(method), m_portfolioId(portfolioId) {}

  void apply(OpenPosition& open, const Transaction& t);

 private:
  void openLot(OpenPosition& open, const Transaction& t, double shares, double cost, DayNumber date);
  void relieveLong(OpenPosition& open, const Transaction& t);
  void relieveShort(OpenPosition& open, const Transaction& t);
  void returnOfCapital(OpenPosition& open, double amount);
  void split(OpenPosition& open, double ratio);
  void settleTotals(OpenPosition& open);

  PortfolioResult& m_result;
  LotMethod m_method;
  std::int64_t m_portfolioId;
  LotRelief m_relief;
};

}  // namespace pv
