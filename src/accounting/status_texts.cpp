/*
 * Builds the status-bar summary: watchlists show their symbol count and average percents, while
 * other nodes show value, day gain and unrealized gain, with percents computed here.
 */
#include "accounting/status_texts.h"

#include "model/number_format.h"

namespace pv {

std::string summaryStatusText(const NodeSummary& summary) {
  if (summary.isWatch) {
    std::string text = std::to_string(summary.symbols) + " symbols   Day " + formatSignedPercent(summary.avgDayPct);
    if (summary.watchCount > 0) text += "   Watch " + formatSignedPercent(summary.avgWatchPct);
    return text;
  }
  // A day gain of 25 on a previous value of 1000 gives 2.5%. A base near zero gives 0%.
  const double dayPct = summary.prevValue > 1e-9 ? summary.dayGain / summary.prevValue * 100.0 : 0.0;
  const double gainPct = summary.absBasis > 1e-9 ? summary.unrealized / summary.absBasis * 100.0 : 0.0;
  return "Value " + formatMoney(summary.value) + "   Day " + formatSignedMoney(summary.dayGain) + " (" +
         formatSignedPercent(dayPct) + ")   Gain " + formatSignedMoney(summary.unrealized) + " (" +
         formatSignedPercent(gainPct) + ")";
}

}  // namespace pv
