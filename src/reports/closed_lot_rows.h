#pragma once
#include "accounting/position.h"
#include "reports/report.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class DataStore;

// The Gain / Loss report's closed lots of a range, by sale date and then symbol. The rows share
// the replay they come from and make their texts only when shown.
class ClosedLotRows final : public ReportRowTexts {
 public:
  struct Symbol {
    std::string_view symbol;
    int rank = 0;  // position in symbol order
    bool inactive = false;
    std::string name;
    std::string shortName;
  };
  struct Row {
    const RealizedLot* lot;
    std::uint32_t symbol;  // index in symbols()
    bool longTerm;
  };

  ClosedLotRows(const DataStore& store, std::shared_ptr<const PortfolioResult> result, DayNumber from, DayNumber to);
  ClosedLotRows(const ClosedLotRows&) = delete;
  ClosedLotRows& operator=(const ClosedLotRows&) = delete;

  const std::vector<Row>& rows() const { return m_rows; }
  const Symbol& symbolOf(const Row& row) const { return m_symbols[row.symbol]; }
  std::string cell(std::size_t index, std::size_t column) const override;

 private:
  void collect(const DataStore& store, DayNumber from, DayNumber to);
  void order();

  std::shared_ptr<const PortfolioResult> m_result;
  std::vector<Symbol> m_symbols;
  std::vector<Row> m_rows;
};

// The Gain % cell: empty without a cost to measure against.
std::string gainPercentCell(double gain, double base);

}  // namespace pv
