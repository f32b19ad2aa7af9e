#pragma once
#include "accounting/reconcile.h"
#include "reports/report.h"

#include <string>

namespace pv {

// "Match", "Shares differ", "Cost differs", "Only in portfolio" or "Only at broker".
const char* reconcileStatusText(ReconcileStatus status);

// The reconciliation as a report table: one row per symbol, then the totals, so that it copies,
// exports and prints as every report does.
Report reconcileReport(const Reconciliation& reconciliation, const std::string& portfolioName,
                       const std::string& brokerFileName);

}  // namespace pv
