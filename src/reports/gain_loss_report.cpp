#include "reports/report_builders.h"
#include "reports/report_symbols.h"

#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/quote.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace pv {
namespace {

using T = TransactionType;

std::string percentCell(double gain, double base) {
  return base > 1e-9 ? formatPercent(gain / base * 100) : std::string();
}

// What the rows of one symbol's closed lots share, worked out once per symbol: a long history
// closes tens of thousands of lots over a few hundred symbols.
struct ClosedSymbol {
  std::string_view symbol;
  int rank = 0;  // position in symbol order
  bool inactive = false;
  std::string name;
  std::string shortName;
};

// Purchase and sale dates repeat across thousands of lots: each day of the span is written once.
class DateTexts {
 public:
  DateTexts(DayNumber first, DayNumber last) : m_first(first) {
    if (first > 0 && last >= first && last - first < kMaxSpan) m_texts.resize(static_cast<size_t>(last - first) + 1);
  }
  std::string of(DayNumber day) {
    const auto at = static_cast<size_t>(day - m_first);
    if (day < m_first || at >= m_texts.size()) return formatDate(day);
    if (m_texts[at].empty()) m_texts[at] = formatDate(day);
    return m_texts[at];
  }

 private:
  static constexpr DayNumber kMaxSpan = 200 * 366;
  DayNumber m_first;
  std::vector<std::string> m_texts;
};

struct ClosedRow {
  const RealizedLot* piece;
  ClosedSymbol* info;
};

std::vector<ClosedRow> closedRowsInOrder(const DataStore& store, const PortfolioResult& result, DayNumber from,
                                         DayNumber to, std::vector<ClosedSymbol>& symbols) {
  std::unordered_map<std::string_view, size_t> index;
  std::vector<std::pair<const RealizedLot*, size_t>> pieces;
  for (const RealizedLot& piece : result.realized) {
    if (!inRange(piece.closeDate, from, to)) continue;
    const auto [it, added] = index.try_emplace(piece.symbol, symbols.size());
    if (added) symbols.push_back({piece.symbol, 0, false, {}, {}});
    pieces.emplace_back(&piece, it->second);
  }
  std::vector<ClosedSymbol*> bySymbol;
  for (ClosedSymbol& info : symbols) {
    const std::string symbol(info.symbol);
    const auto position = result.positions.find(symbol);
    info.inactive = position == result.positions.end() || std::abs(position->second.shares) <= 1e-9;
    info.name = nameWithShort(store, symbol, false);
    info.shortName = nameWithShort(store, symbol, true);
    bySymbol.push_back(&info);
  }
  std::sort(bySymbol.begin(), bySymbol.end(),
            [](const ClosedSymbol* a, const ClosedSymbol* b) { return a->symbol < b->symbol; });
  for (size_t i = 0; i < bySymbol.size(); ++i) bySymbol[i]->rank = static_cast<int>(i);

  std::vector<ClosedRow> rows;
  rows.reserve(pieces.size());
  for (const auto& [piece, at] : pieces) rows.push_back({piece, &symbols[at]});
  const auto byDate = [](const ClosedRow& a, const ClosedRow& b) { return a.piece->closeDate < b.piece->closeDate; };
  const auto byRank = [](const ClosedRow& a, const ClosedRow& b) { return a.info->rank < b.info->rank; };
  // One portfolio's pieces come in sale order, already by date: only each day's few need sorting.
  if (!std::is_sorted(rows.begin(), rows.end(), byDate)) std::stable_sort(rows.begin(), rows.end(), byDate);
  for (auto day = rows.begin(); day != rows.end();) {
    const auto next = std::find_if(day, rows.end(), [&](const ClosedRow& r) { return byDate(*day, r); });
    std::stable_sort(day, next, byRank);
    day = next;
  }
  return rows;
}

void addClosedLots(Report& report, const DataStore& store, const PortfolioResult& result, DayNumber from,
                   DayNumber to) {
  std::vector<ClosedSymbol> symbols;
  const std::vector<ClosedRow> closed = closedRowsInOrder(store, result, from, to, symbols);
  DayNumber first = 0, last = 0;
  for (const auto& [piece, info] : closed) {
    const DayNumber low = std::min(piece->openDate, piece->closeDate);
    first = first == 0 ? low : std::min(first, low);
    last = std::max({last, piece->openDate, piece->closeDate});
  }
  DateTexts dates(first, last);
  double cost = 0, proceeds = 0, shortTerm = 0, longTerm = 0;
  for (const auto& [piece, info] : closed) {
    const double gain = piece->proceeds - piece->cost;
    const bool longTermPiece = isLongTerm(*piece);
    (longTermPiece ? longTerm : shortTerm) += gain;
    cost += piece->cost;
    proceeds += piece->proceeds;
    const int flags = (piece->isShort ? kFlagShort : 0) | (info->inactive ? kFlagInactive : 0);
    report.addRow(cellsOf(piece->symbol, piece->isShort ? info->shortName : info->name, dates.of(piece->openDate),
                          dates.of(piece->closeDate), formatShares(piece->shares), formatMoney(piece->cost),
                          formatMoney(piece->proceeds), formatMoney(gain), percentCell(gain, piece->cost),
                          longTermPiece ? "Long" : "Short"),
                  kRowOrdinary, gain, flags);
  }
  const double gain = proceeds - cost;
  report.addRow({"Realized total", "Short-term " + formatMoney(shortTerm) + ", long-term " + formatMoney(longTerm), "",
                 "", "", formatMoney(cost), formatMoney(proceeds), formatMoney(gain), percentCell(gain, cost), ""},
                kRowTotal, gain, 0);
}

void addOpenLots(Report& report, const DataStore& store, const QuoteTable& quotes, const PortfolioResult& result,
                 DayNumber today) {
  double cost = 0, absCost = 0, value = 0;
  for (const auto& [symbol, position] : result.positions) {
    if (std::abs(position.shares) <= 1e-9) continue;
    const Quote* quote = quotes.find(symbol);
    for (const Lot& lot : position.lots) {
      const bool isShort = lot.shares < 0;
      RealizedLot held;
      held.openDate = lot.date;
      held.closeDate = today;
      held.isShort = isShort;
      const char* term = isLongTerm(held) ? "Long" : "Short";
      const int flags = alertAndQuoteFlags(store, quotes, symbol, isShort);
      const double lotValue = quote ? quote->last * lot.shares : 0;
      const double gain = lotValue - lot.cost;
      report.addRow(cellsOf(symbol, nameWithShort(store, symbol, isShort), formatDate(lot.date), "",
                            formatShares(lot.shares), formatMoney(lot.cost), quote ? formatMoney(lotValue) : "no quote",
                            quote ? formatMoney(gain) : "", quote ? percentCell(gain, std::abs(lot.cost)) : "", term),
                    kRowOrdinary, quote ? gain : 0, flags);
      if (!quote) continue;
      cost += lot.cost;
      absCost += std::abs(lot.cost);
      value += lotValue;
    }
  }
  const double gain = value - cost;
  report.addRow({"Unrealized total", "", "", "", "", formatMoney(cost), formatMoney(value), formatMoney(gain),
                 percentCell(gain, absCost), ""},
                kRowTotal, gain, 0);
}

void addIncome(Report& report, const Node& node, DayNumber from, DayNumber to) {
  double dividends = 0, distributions = 0, interest = 0;
  for (const Node* portfolio : reportPortfolios(node))
    for (const Transaction& t : portfolio->transactions) {
      if (!inRange(t.date, from, to)) continue;
      if (t.type == T::dividend) dividends += t.amount;
      if (t.type == T::reinvest) dividends += t.amount > 0 ? t.amount : t.price * t.shares;
      if (t.type == T::distribution && t.dist != DistributionKind::roc) distributions += t.amount;
      if (t.type == T::interest) interest += t.amount;
    }
  const double total = dividends + distributions + interest;
  report.addRow({"Income",
                 "Dividends " + formatMoney(dividends) + ", distributions " + formatMoney(distributions) +
                     ", interest " + formatMoney(interest),
                 "", "", "", "", "", formatMoney(total), "", ""},
                kRowTotal, total, 0);
}

}  // namespace

Report buildGainLossReport(const DataStore& store, const Node& node, const QuoteTable& quotes, DayNumber from,
                           DayNumber to, DayNumber today) {
  Report report;
  report.title = "Gain/Loss - " + node.name;
  report.subtitle = rangeText(from, to) + " (closed lots by sale date; open positions at the last price)";
  report.columns = {"Symbol",           "Name", "Acquired", "Sold", "Shares", "Cost",
                    "Proceeds / Value", "Gain", "Gain %",   "Term"};
  report.rightAligned = {false, false, false, false, true, true, true, true, true, false};
  report.signColumns = {7, 8};

  const PortfolioResult result = computeNode(node);
  size_t openLots = 0;
  for (const auto& [symbol, position] : result.positions) openLots += position.lots.size();
  report.reserve(result.realized.size() + openLots + 6);
  report.addRow({"Closed positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addClosedLots(report, store, result, from, to);
  report.addRow({"Open positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addOpenLots(report, store, quotes, result, today);
  addIncome(report, node, from, to);
  return report;
}

}  // namespace pv
