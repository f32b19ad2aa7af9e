/*
 * Builds the Gain / Loss rows of closed lots: collect() keeps the lots closed within the range and
 * links each to a per-symbol record with its names, whether it is still held and its alphabetical
 * rank; order() then sorts rows by close date and, within a date, by that rank. cell() formats a
 * row's text on request from the lot it points at, which lives in the replay result held in
 * m_result.
 */
#include "reports/closed_lot_rows.h"

#include "accounting/position_engine.h"
#include "model/number_format.h"
#include "reports/report_symbols.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pv {

// e.g. a gain of 50 on a cost of 200 gives 25%.
std::string gainPercentCell(double gain, double base) {
  return base > 1e-9 ? formatPercent(gain / base * 100) : std::string();
}

ClosedLotRows::ClosedLotRows(const DataStore& store, std::shared_ptr<const PortfolioResult> result, DayNumber from,
                             DayNumber to)
    : m_result(std::move(result)) {
  collect(store, from, to);
  order();
}

// What the rows of one symbol share is worked out once per symbol: a long history closes tens of
// thousands of lots over a few hundred symbols.
void ClosedLotRows::collect(const DataStore& store, DayNumber from, DayNumber to) {
  std::unordered_map<std::string_view, std::uint32_t> index;
  m_rows.reserve(m_result->realized.size());
  for (const RealizedLot& lot : m_result->realized) {
    if (!inRange(lot.closeDate, from, to)) continue;
    // A sale closes its lots one after another: many lots name the symbol of the one before.
    if (!m_rows.empty() && m_rows.back().lot->symbol == lot.symbol) {
      m_rows.push_back({&lot, m_rows.back().symbol, isLongTerm(lot)});
      continue;
    }
    // The map is keyed by views into the lots' own symbols, which stay valid while m_result does.
    const auto [it, added] = index.try_emplace(lot.symbol, static_cast<std::uint32_t>(m_symbols.size()));
    if (added) m_symbols.push_back({lot.symbol, 0, false, {}, {}});
    m_rows.push_back({&lot, it->second, isLongTerm(lot)});
  }
  std::vector<Symbol*> bySymbol;
  for (Symbol& info : m_symbols) {
    const std::string symbol(info.symbol);
    const auto position = m_result->positions.find(symbol);
    // A symbol with no position left, or shares within 1e-9 of zero, is marked inactive.
    info.inactive = position == m_result->positions.end() || std::abs(position->second.shares) <= 1e-9;
    // The long and short names are both made once per symbol, so cell() only picks one.
    info.name = nameWithShort(store, symbol, false);
    info.shortName = nameWithShort(store, symbol, true);
    bySymbol.push_back(&info);
  }
  // Ranks come from sorting pointers, which leaves m_symbols in first-appearance order so the
  // rows' indexes stay valid.
  std::sort(bySymbol.begin(), bySymbol.end(), [](const Symbol* a, const Symbol* b) { return a->symbol < b->symbol; });
  for (size_t i = 0; i < bySymbol.size(); ++i) bySymbol[i]->rank = static_cast<int>(i);
}

void ClosedLotRows::order() {
  const auto byDate = [](const Row& a, const Row& b) { return a.lot->closeDate < b.lot->closeDate; };
  const auto byRank = [this](const Row& a, const Row& b) { return symbolOf(a).rank < symbolOf(b).rank; };
  // One portfolio's lots come in sale order, already by date: only each day's few need sorting.
  if (!std::is_sorted(m_rows.begin(), m_rows.end(), byDate)) std::stable_sort(m_rows.begin(), m_rows.end(), byDate);
  for (auto day = m_rows.begin(); day != m_rows.end();) {
    // Rows are now by date, so next is the first row with a later close date and [day, next) is
    // one day's rows.
    const auto next = std::find_if(day + 1, m_rows.end(), [&](const Row& r) { return byDate(*day, r); });
    // The stable sort keeps one symbol's lots of a day in their sale order.
    if (!std::is_sorted(day, next, byRank)) std::stable_sort(day, next, byRank);
    day = next;
  }
}

std::string ClosedLotRows::cell(std::size_t index, std::size_t column) const {
  const Row& row = m_rows[index];
  const RealizedLot& lot = *row.lot;
  const double gain = lot.proceeds - lot.cost;
  switch (column) {
    case 0: return lot.symbol;
    case 1: return lot.isShort ? symbolOf(row).shortName : symbolOf(row).name;
    case 2: return formatDate(lot.openDate);
    case 3: return formatDate(lot.closeDate);
    case 4: return formatShares(lot.shares);
    case 5: return formatMoney(lot.cost);
    case 6: return formatMoney(lot.proceeds);
    case 7: return formatMoney(gain);
    // The gain is measured against the lot's cost.
    case 8: return gainPercentCell(gain, lot.cost);
    case 9: return row.longTerm ? "Long" : "Short";
    default: return {};
  }
}

}  // namespace pv
