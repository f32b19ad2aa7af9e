#pragma once
#include "chart/chart_settings.h"
#include "model/quote_series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pv {

// The chart's number texts. A missing value (NaN) shows as an en dash.
std::string priceText(double value);
std::string indicatorValueText(double value);
std::string volumeText(double value);
std::string signedVolumeText(double value);
// "%+.2f (%+.2f%%)" of the change from `previous` to `value`; the percentage is 0 when
// `previous` is not above 0.
std::string changeText(double value, double previous);

// The labels of an axis's values (ascending or descending) in its format. Where two neighbours
// would read the same, every label gets more decimals until none do.
enum class AxisFormat { price, indicator, volume };
std::vector<std::string> axisLabels(const std::vector<double>& values, AxisFormat format);

// Round values between `low` and `high` about `count` apart: multiples of 1, 2, 5 or 10 × 10^k.
std::vector<double> niceTicks(double low, double high, int count);

// How the time axis labels the visible bars: hours, days, months or years.
enum class TimeLabelMode { hours, days, months, years };
TimeLabelMode timeLabelMode(const QuoteSeries& series, bool intraday, std::size_t first, std::size_t last);
// The key whose change marks a new label, and the label's text.
std::int64_t timeLabelKey(const QuoteSeries& series, std::int64_t time, TimeLabelMode mode);
std::string timeLabelText(const QuoteSeries& series, std::int64_t time, TimeLabelMode mode);
// "m/d/yyyy", followed by " hh:mm" for intraday bars, at the exchange.
std::string barDateText(const QuoteSeries& series, std::int64_t time, bool intraday);

// The first text of an indicator's legend ("SMA 50", "BB 20, 2.0", "KC 20, 2.0, 10").
std::string indicatorLegendLabel(IndicatorId id, const IndicatorParams& params);
// The indicator menu's item ("Bollinger Bands (20, 2.0)", "Hull MA (20)").
std::string indicatorMenuLabel(IndicatorId id, const IndicatorParams& params);
// Whether the indicator draws in a pane of its own below the prices.
bool isPaneIndicator(IndicatorId id);

}  // namespace pv
