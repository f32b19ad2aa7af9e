#pragma once
#include <string>

namespace pv {

class IndicatorResults;

// {"bars": N, "indicators": {KEY: {LINE: [number or null, ...], ...}, ...}} for the enabled
// indicators in index order; Ichimoku adds "shift". Numbers are the shortest text that reads back
// to the same double; missing values are null.
std::string indicatorResultsJson(const IndicatorResults& results);

}  // namespace pv
