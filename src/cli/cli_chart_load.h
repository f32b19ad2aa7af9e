#pragma once
// How the commands get price history: through the chart loader as the windows do, or from the
// chart cache alone.
#include "chart/chart_loader.h"

#include <chrono>
#include <string>
#include <vector>

namespace pv::cli {

// Asks the loader for each symbol and waits for every answer, at most `patience`; a symbol
// still unanswered then comes back with the error "timed out". Results in the order asked.
std::vector<ChartResult> loadCharts(const std::vector<std::string>& symbols, int interval, int range, bool priority,
                                    std::chrono::seconds patience);
// The cached series of the symbol, or the error "No cached chart data".
ChartResult cachedChart(const std::string& symbol, int interval, int range);

}  // namespace pv::cli
