#include "reports/report_builders.h"
#include "reports/closed_lot_rows.h"
#include "reports/report_symbols.h"

#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/quote.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace pv {
namespace {

using T = TransactionType;

void addClosedLots(Report& report, std::shared_ptr<const ClosedLotRows> closed) {
  const std::uint32_t texts = report.addRowTexts(closed);
  double cost = 0, proceeds = 0, shortTerm = 0, longTerm = 0;
  std::uint32_t index = 0;
  for (const ClosedLotRows::Row& row : closed->rows()) {
    const RealizedLot* lot = row.lot;
    const double gain = lot->proceeds - lot->cost;
    (row.longTerm ? longTerm : shortTerm) += gain;
    cost += lot->cost;
    proceeds += lot->proceeds;
    const int flags = (lot->isShort ? kFlagShort : 0) | (closed->symbolOf(row).inactive ? kFlagInactive : 0);
    report.addMadeRow(texts, index++, kRowOrdinary, gain, flags);
  }
  const double gain = proceeds - cost;
  report.addRow({"Realized total", "Short-term " + formatMoney(shortTerm) + ", long-term " + formatMoney(longTerm), "",
                 "", "", formatMoney(cost), formatMoney(proceeds), formatMoney(gain), gainPercentCell(gain, cost), ""},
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
                            quote ? formatMoney(gain) : "", quote ? gainPercentCell(gain, std::abs(lot.cost)) : "", term),
                    kRowOrdinary, quote ? gain : 0, flags);
      if (!quote) continue;
      cost += lot.cost;
      absCost += std::abs(lot.cost);
      value += lotValue;
    }
  }
  const double gain = value - cost;
  report.addRow({"Unrealized total", "", "", "", "", formatMoney(cost), formatMoney(value), formatMoney(gain),
                 gainPercentCell(gain, absCost), ""},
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

  const auto closed = std::make_shared<const ClosedLotRows>(store, computeNode(node), from, to);
  const PortfolioResult& result = closed->result();
  size_t openLots = 0;
  for (const auto& [symbol, position] : result.positions) openLots += position.lots.size();
  report.reserve(closed->rows().size() + openLots + 6);
  report.addRow({"Closed positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addClosedLots(report, closed);
  report.addRow({"Open positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addOpenLots(report, store, quotes, result, today);
  addIncome(report, node, from, to);
  return report;
}

}  // namespace pv
