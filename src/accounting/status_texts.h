#pragma once
#include "accounting/list_row.h"

#include <string>

namespace pv {

// Status pane 1: "Value ...   Day ... (...)   Gain ... (...)" for portfolios and groups,
// "N symbols   Day ...   Watch ..." for watchlists.
std::string summaryStatusText(const NodeSummary& summary);

}  // namespace pv
