/*
 * Makes one row per lot of each position that still holds shares. Rows point back to a per-symbol
 * entry that holds the names, whether a quote was found, its last price and the flag bits. cell()
 * formats each column on demand from the lot and that entry. Positions within 1e-9 of zero shares,
 * or with no lots, get no rows.
 */
#include "reports/open_lot_rows.h"

#include "accounting/position_engine.h"
#include "model/number_format.h"
#include "model/quote.h"
#include "reports/closed_lot_rows.h"
#include "reports/report_symbols.h"

#include <cmath>

namespace pv {

OpenLotRows::OpenLotRows(const DataStore& store, const QuoteTable& quotes,
                         std::shared_ptr<const PortfolioResult> result, DayNumber today)
    : m_result(std::move(result)) {
  for (const auto& [symbol, position] : m_result->positions) {
    if (std::abs(position.shares) <= 1e-9 || position.lots.empty()) continue;
    const Quote* quote = quotes.find(symbol);
    const auto index = static_cast<std::uint32_t>(m_symbols.size());
    // Both name variants and the last price are taken once per symbol, so values use the price at
    // build time.
    m_symbols.push_back({&symbol, nameWithShort(store, symbol, false), nameWithShort(store, symbol, true),
                         quote != nullptr, quote ? quote->last : 0,
                         alertAndQuoteFlags(store, quotes, symbol, false)});
    // Each lot's term is judged as if it were sold today. This way isLongTerm applies the same
    // rule here as it does for closed lots.
    for (const Lot& lot : position.lots) {
      RealizedLot held;
      held.openDate = lot.date;
      held.closeDate = today;
      held.isShort = lot.shares < 0;
      m_rows.push_back({&lot, index, isLongTerm(held)});
    }
  }
}

double OpenLotRows::valueOf(const Row& row) const {
  const Symbol& symbol = symbolOf(row);
  return symbol.quoted ? symbol.last * row.lot->shares : 0;
}

std::string OpenLotRows::cell(std::size_t index, std::size_t column) const {
  const Row& row = m_rows[index];
  const Lot& lot = *row.lot;
  const Symbol& symbol = symbolOf(row);
  const double value = valueOf(row);
  const double gain = value - lot.cost;
  // Column 3, the sale date, has no meaning for an open lot and falls to the empty default.
  switch (column) {
    case 0: return *symbol.symbol;
    case 1: return lot.shares < 0 ? symbol.shortName : symbol.name;
    case 2: return formatDate(lot.date);
    case 4: return formatShares(lot.shares);
    case 5: return formatMoney(lot.cost);
    case 6: return symbol.quoted ? formatMoney(value) : "no quote";
    case 7: return symbol.quoted ? formatMoney(gain) : std::string();
    // The percent is taken on the cost's magnitude, so short lots with a negative cost keep the
    // gain's sign.
    case 8: return symbol.quoted ? gainPercentCell(gain, std::abs(lot.cost)) : std::string();
    case 9: return row.longTerm ? "Long" : "Short";
    default: return {};
  }
}

}  // namespace pv
