/*
 * Maps each reconciliation row to a report row of formatted cells, blanking the cells its status
 * leaves without a value, then appends one total row. A row's cost difference serves both as its
 * signed cell and as the sign that colours column 5. Any status other than match flags the row as
 * an alert.
 */
#include "reports/reconcile_report.h"

#include "model/number_format.h"

namespace pv {

const char* reconcileStatusText(ReconcileStatus status) {
  switch (status) {
    case ReconcileStatus::match: return "Match";
    case ReconcileStatus::shares: return "Shares differ";
    case ReconcileStatus::cost: return "Cost differs";
    case ReconcileStatus::onlyOurs: return "Only in portfolio";
    case ReconcileStatus::onlyBroker: return "Only at broker";
  }
  // Reached only for a value the switch does not name.
  return "";
}

Report reconcileReport(const Reconciliation& r, const std::string& portfolioName, const std::string& brokerFileName) {
  Report report;
  report.title = "Reconcile - " + portfolioName;
  report.subtitle = "As of " + formatDate(r.asOf) + ", against " + brokerFileName;
  report.columns = {"Symbol", "Our Shares", "Broker Shares", "Our Cost", "Broker Cost", "Cost Difference", "Status"};
  report.rightAligned = {false, true, true, true, true, true, false};
  // Column 5, Cost Difference, takes its colour from the row's sign.
  report.signColumns = {5};
  double ourCost = 0, brokerCost = 0;
  int matched = 0;
  for (const ReconcileRow& row : r.rows) {
    const bool hasOurs = row.status != ReconcileStatus::onlyBroker;
    // A difference exists only when both costs do. An onlyBroker row lacks our cost, an onlyOurs
    // row lacks the broker's, and the broker's cost may be unknown. In any of these cases the
    // difference is 0, which leaves the row uncoloured.
    const bool comparable = row.brokerCostKnown && hasOurs && row.status != ReconcileStatus::onlyOurs;
    const double difference = comparable ? row.brokerCost - row.ourCost : 0;
    // Our total adds every row's cost, onlyBroker rows included, while the broker total adds only
    // known costs, so the two totals need not cover the same rows.
    ourCost += row.ourCost;
    if (row.brokerCostKnown) brokerCost += row.brokerCost;
    matched += row.status == ReconcileStatus::match;
    report.addRow(cellsOf(row.symbol, hasOurs ? formatShares(row.ourShares) : std::string(),
                          row.status != ReconcileStatus::onlyOurs ? formatShares(row.brokerShares) : std::string(),
                          hasOurs ? formatMoney(row.ourCost) : std::string(),
                          row.brokerCostKnown ? formatMoney(row.brokerCost) : std::string(),
                          comparable ? formatSignedMoney(difference) : std::string(),
                          std::string(reconcileStatusText(row.status))),
                  kRowOrdinary, difference, row.status == ReconcileStatus::match ? 0 : kFlagAlert);
  }
  // The Status cell counts the matches, for example "3 of 5 match"; the row count leaves out this
  // total row.
  report.addRow(cellsOf(std::string("Total"), std::string(), std::string(), formatMoney(ourCost), formatMoney(brokerCost),
                        std::string(),
                        std::to_string(matched) + " of " + std::to_string(r.rows.size()) + " match"),
                kRowTotal, 0, 0);
  return report;
}

}  // namespace pv
