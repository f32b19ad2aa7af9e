/*
 * Builds the Gain/Loss report for a node. The node's positions are replayed once, and that result
 * is shared by a closed-lot row source and an open-lot row source. The Report is filled with a
 * heading, the lot rows and a total for each of the two parts, then one income total over the date
 * range. Lot rows are added as references into a row-text source plus their position in it, so
 * their cell texts are made by those sources. Only the headings and totals carry their texts
 * directly.
 */
#include "reports/report_builders.h"
#include "reports/closed_lot_rows.h"
#include "reports/open_lot_rows.h"
#include "reports/report_symbols.h"

#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/number_format.h"

#include <cmath>
#include <memory>

namespace pv {
namespace {

using T = TransactionType;

// Each realized lot's gain goes to the short-term or the long-term bucket, by the row's term. Cost
// and proceeds are summed for the total row. For example, a long-term lot with cost 100 and
// proceeds 150 plus a short-term lot with cost 200 and proceeds 180 give long-term 50, short-term
// -20 and a total gain of 30.
void addClosedLots(Report& report, std::shared_ptr<const ClosedLotRows> closed) {
  // The row texts are registered once; each made row then points at them by its position in
  // closed->rows(), so index must advance in that same order.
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
  // The total gain is proceeds less cost, which equals the two term buckets added together.
  const double gain = proceeds - cost;
  report.addRow({"Realized total", "Short-term " + formatMoney(shortTerm) + ", long-term " + formatMoney(longTerm), "",
                 "", "", formatMoney(cost), formatMoney(proceeds), formatMoney(gain), gainPercentCell(gain, cost), ""},
                kRowTotal, gain, 0);
}

// Unquoted lots still get a row, but with the number 0, and they stay out of every total.
void addOpenLots(Report& report, std::shared_ptr<const OpenLotRows> open) {
  const std::uint32_t texts = report.addRowTexts(open);
  double cost = 0, absCost = 0, value = 0;
  std::uint32_t index = 0;
  for (const OpenLotRows::Row& row : open->rows()) {
    const Lot& lot = *row.lot;
    const OpenLotRows::Symbol& symbol = open->symbolOf(row);
    const double lotValue = open->valueOf(row);
    const int flags = symbol.flags | (lot.shares < 0 ? kFlagShort : 0);
    report.addMadeRow(texts, index++, kRowOrdinary, symbol.quoted ? lotValue - lot.cost : 0, flags);
    if (!symbol.quoted) continue;
    cost += lot.cost;
    // The percent base adds up cost magnitudes, so a negative lot cost cannot cancel a positive
    // one. Long cost 1000 with short cost -400 gives cost 600 but a base of 1400.
    absCost += std::abs(lot.cost);
    value += lotValue;
  }
  const double gain = value - cost;
  report.addRow({"Unrealized total", "", "", "", "", formatMoney(cost), formatMoney(value), formatMoney(gain),
                 gainPercentCell(gain, absCost), ""},
                kRowTotal, gain, 0);
}

// Only transactions that inRange accepts for [from, to] are counted. Distributions of the roc kind
// are left out.
void addIncome(Report& report, const Node& node, DayNumber from, DayNumber to) {
  double dividends = 0, distributions = 0, interest = 0;
  for (const Node* portfolio : reportPortfolios(node))
    for (const Transaction& t : portfolio->transactions) {
      if (!inRange(t.date, from, to)) continue;
      if (t.type == T::dividend) dividends += t.amount;
      // A reinvestment with no positive amount counts price times shares; amount 0, price 20 and 3
      // shares add 60.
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

// The ten columns, rightAligned and the cells passed to addRow must all line up. signColumns 7 and
// 8 are Gain and Gain %. Rows are added in order: closed heading, closed lots and their total,
// open heading, open lots and their total, then income.
Report buildGainLossReport(const DataStore& store, const Node& node, const QuoteTable& quotes, DayNumber from,
                           DayNumber to, DayNumber today) {
  Report report;
  report.title = "Gain/Loss - " + node.name;
  report.subtitle = rangeText(from, to) + " (closed lots by sale date; open positions at the last price)";
  report.columns = {"Symbol",           "Name", "Acquired", "Sold", "Shares", "Cost",
                    "Proceeds / Value", "Gain", "Gain %",   "Term"};
  report.rightAligned = {false, false, false, false, true, true, true, true, true, false};
  report.signColumns = {7, 8};

  // OpenLotRows keeps this shared result and holds pointers to lots inside it, so those pointers
  // stay valid as long as the row source lives.
  const auto result = std::make_shared<const PortfolioResult>(computeNode(node));
  const auto closed = std::make_shared<const ClosedLotRows>(store, result, from, to);
  const auto open = std::make_shared<const OpenLotRows>(store, quotes, result, today);
  report.reserve(closed->rows().size() + open->rows().size() + 6);
  report.addRow({"Closed positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addClosedLots(report, closed);
  report.addRow({"Open positions", "", "", "", "", "", "", "", "", ""}, kRowHeading, 0, 0);
  addOpenLots(report, open);
  addIncome(report, node, from, to);
  return report;
}

}  // namespace pv
