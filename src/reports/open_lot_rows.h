#pragma once
#include "accounting/position.h"
#include "reports/report.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pv {

class DataStore;
class QuoteTable;

// The Gain / Loss report's open lots, by symbol, valued at the last price as it was when the
// report was made. The rows share the replay they come from and make their texts only when shown.
class OpenLotRows final : public ReportRowTexts {
 public:
  struct Symbol {
    const std::string* symbol;
    std::string name;
    std::string shortName;
    bool quoted = false;
    double last = 0;
    int flags = 0;  // the alert and cached-quote bits
  };
  struct Row {
    const Lot* lot;
    std::uint32_t symbol;  // index in the symbols
    bool longTerm;
  };

  OpenLotRows(const DataStore& store, const QuoteTable& quotes, std::shared_ptr<const PortfolioResult> result,
              DayNumber today);
  OpenLotRows(const OpenLotRows&) = delete;
  OpenLotRows& operator=(const OpenLotRows&) = delete;

  const std::vector<Row>& rows() const { return m_rows; }
  const Symbol& symbolOf(const Row& row) const { return m_symbols[row.symbol]; }
  // The lot at the last price; 0 without a quote.
  double valueOf(const Row& row) const;
  std::string cell(std::size_t index, std::size_t column) const override;

 private:
  std::shared_ptr<const PortfolioResult> m_result;
  std::vector<Symbol> m_symbols;
  std::vector<Row> m_rows;
};

}  // namespace pv
