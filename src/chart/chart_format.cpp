/*
 * Turns chart numbers, times and indicator settings into the texts the chart draws. Prices,
 * indicator values and volumes each pick their decimals or unit from their size. axisLabels then
 * widens one shared number of decimals until neighbouring labels differ, and niceTicks supplies
 * the round values those labels are made for. Time labels take two steps: timeLabelMode picks
 * hours, days, months or years from the visible span, then timeLabelKey marks where a new label
 * starts and timeLabelText writes it, all in exchange time. Menu labels are built from the legend
 * labels.
 */
#include "chart/chart_format.h"

#include "model/series_offsets.h"
#include "model/day_number.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace pv {
namespace {

constexpr const char* kMissing = "\xE2\x80\x93";
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kPivotTypes[3] = {"Classic", "Fibonacci", "Camarilla"};
constexpr const char* kPivotPeriods[5] = {"Auto", "Day", "Week", "Month", "Year"};
constexpr int kMaxTicks = 101;

// Formats into a fixed 128-byte buffer; vsnprintf cuts longer output short and always ends it with
// a terminator.
std::string format(const char* pattern, ...) {
  char text[128];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

struct ExchangeDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

ExchangeDate exchangeDate(const QuoteSeries& series, std::int64_t time) {
  const ExchangeClock clock = exchangeClock(series, time);
  ExchangeDate date;
  splitDate(clock.date, date.year, date.month, date.day);
  date.hour = clock.hour;
  date.minute = clock.minute;
  return date;
}

// A setting value outside the table shows as "?" rather than indexing past the end.
const char* pivotName(const char* const* names, int count, int index) {
  return index >= 0 && index < count ? names[index] : "?";
}

}  // namespace

std::string priceText(double value) {
  if (std::isnan(value)) return kMissing;
  const double a = std::fabs(value);
  return format(a >= 100000 ? "%.0f" : a < 1 ? "%.4f" : "%.2f", value);
}

// Same idea as priceText with a 1000 threshold, e.g. 2500.7 gives "2501" and 0.25 gives "0.2500".
std::string indicatorValueText(double value) {
  if (std::isnan(value)) return kMissing;
  const double a = std::fabs(value);
  return format(a >= 1000 ? "%.0f" : a >= 1 ? "%.2f" : "%.4f", value);
}

// Uses the largest unit that fits, e.g. 1234567 gives "1.23M" and 2500 gives "2.5K". A negative
// value passes every threshold and ends at %.0f, which is why signedVolumeText removes the sign
// first.
std::string volumeText(double value) {
  if (std::isnan(value)) return kMissing;
  if (value >= 1e9) return format("%.2fB", value / 1e9);
  if (value >= 1e6) return format("%.2fM", value / 1e6);
  if (value >= 1000) return format("%.1fK", value / 1000);
  return format("%.0f", value);
}

std::string signedVolumeText(double value) {
  if (std::isnan(value)) return kMissing;
  return value < 0 ? "-" + volumeText(-value) : volumeText(value);
}

// Example: 105 against 100 gives "+5.00 (+5.00%)". A previous value of 0 or less shows the change
// with a 0.00% percentage, which avoids dividing by zero.
std::string changeText(double value, double previous) {
  const double change = value - previous;
  return format("%+.2f (%+.2f%%)", change, previous > 0 ? change / previous * 100 : 0.0);
}

namespace {

constexpr int kMostDecimals = 12;

std::string formattedValue(double value, AxisFormat style) {
  switch (style) {
    case AxisFormat::price: return priceText(value);
    case AxisFormat::indicator: return indicatorValueText(value);
    case AxisFormat::volume: return signedVolumeText(value);
  }
  return {};
}

// Counts the digits right after the decimal point, so "1.23M" yields 2 and "42" yields 0.
int decimalsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  std::size_t end = point + 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return static_cast<int>(end - point - 1);
}

// True when no two adjacent texts are equal. Only neighbours are compared, which is enough for the
// sorted values the axis passes in.
bool neighboursDiffer(const std::vector<std::string>& texts) {
  return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

// The volume format's unit for the largest value: the labels of one axis share it.
std::pair<double, const char*> volumeUnit(const std::vector<double>& values) {
  // Non-finite values are skipped so that a NaN or infinity cannot decide the unit; a largest
  // value of 2.5e6 gives the M unit.
  double largest = 0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  if (largest >= 1e9) return {1e9, "B"};
  if (largest >= 1e6) return {1e6, "M"};
  if (largest >= 1000) return {1000, "K"};
  return {1, ""};
}

}  // namespace

std::vector<std::string> axisLabels(const std::vector<double>& values, AxisFormat style) {
  // One axis reads best with one number of decimals: those its largest value is shown with.
  double largest = 0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  // Volume labels are all divided by one unit taken from the largest value, so they share a
  // suffix; other formats divide by 1.
  const auto [unit, suffix] = style == AxisFormat::volume ? volumeUnit(values) : std::make_pair(1.0, "");
  std::vector<std::string> texts(values.size());
  // A lone zero line reads as "0".
  const int fewest = largest > 0 ? decimalsOf(formattedValue(largest, style)) : 0;
  // Example: for prices 1.00, 1.005 and 1.01, the loop starts at 2 decimals, taken from "1.01".
  // 1.005 is stored just below 1.005 and prints as "1.00", matching its neighbour, so the next
  // pass gives "1.000", "1.005" and "1.010". Past 12 decimals the last texts stand as they are.
  for (int decimals = fewest; decimals <= kMostDecimals; ++decimals) {
    for (std::size_t i = 0; i < values.size(); ++i)
      texts[i] = std::isnan(values[i]) ? kMissing : format("%.*f%s", decimals, values[i] / unit, suffix);
    if (neighboursDiffer(texts)) break;
  }
  return texts;
}

// Scales the span per tick to the range 1 to 10, rounds it to 1, 2, 5 or 10, and lists the step's
// multiples from the first one at or above low. Example: low 0, high 10 and count 4 give raw 2.5,
// step 2 and ticks 0, 2, 4, 6, 8, 10.
std::vector<double> niceTicks(double low, double high, int count) {
  std::vector<double> ticks;
  const double span = high - low;
  // An empty, inverted, NaN or infinite span, or a count below 1, yields no ticks.
  if (!(span > 0) || count < 1 || !std::isfinite(span)) return ticks;
  const double raw = span / count;
  const double m = std::pow(10.0, std::floor(std::log10(raw)));
  const double r = raw / m;
  const double step = m * (r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10);
  // Multiplying an integer counter by the step, rather than adding the step over and over, keeps
  // rounding error from building up; at most kMaxTicks values come out.
  for (double k = std::ceil(low / step); static_cast<int>(ticks.size()) < kMaxTicks; k += 1) {
    double v = k * step;
    // The tolerance keeps a last tick that misses high only by rounding. The next line turns a
    // near-zero product into an exact 0, so it never prints as "-0".
    if (v > high + step * 1e-9) break;
    if (std::fabs(v) < step * 1e-9) v = 0;
    ticks.push_back(v);
  }
  return ticks;
}

// first and last must index existing bars. Intraday data within one exchange day gets hours; daily
// data over at most 120 days gets days, over more than 1200 days years, and months in between, so
// a 365-day span is labelled by month.
TimeLabelMode timeLabelMode(const QuoteSeries& series, bool intraday, std::size_t first, std::size_t last) {
  const std::int64_t a = series.bars[first].time;
  const std::int64_t b = series.bars[last].time;
  if (intraday) return exchangeDay(series, a) == exchangeDay(series, b) ? TimeLabelMode::hours : TimeLabelMode::days;
  const std::int64_t days = (b - a) / 86400;
  if (days <= 120) return TimeLabelMode::days;
  return days > 1200 ? TimeLabelMode::years : TimeLabelMode::months;
}

// Hour keys combine the day with the hour, and month keys the year with the month, so the same
// hour on another day, or the same month in another year, still counts as a change.
std::int64_t timeLabelKey(const QuoteSeries& series, std::int64_t time, TimeLabelMode mode) {
  const ExchangeDate d = exchangeDate(series, time);
  switch (mode) {
    case TimeLabelMode::hours: return exchangeDay(series, time) * 24 + d.hour;
    case TimeLabelMode::days: return exchangeDay(series, time);
    case TimeLabelMode::months: return d.year * 12 + d.month - 1;
    case TimeLabelMode::years: return d.year;
  }
  return 0;
}

std::string timeLabelText(const QuoteSeries& series, std::int64_t time, TimeLabelMode mode) {
  const ExchangeDate d = exchangeDate(series, time);
  switch (mode) {
    case TimeLabelMode::hours: return format("%02d:%02d", d.hour, d.minute);
    case TimeLabelMode::days: return format("%s %d", kMonths[d.month - 1], d.day);
    // January shows its year instead of its month name, which marks each year boundary on a months
    // axis.
    case TimeLabelMode::months: return d.month == 1 ? format("%d", d.year) : kMonths[d.month - 1];
    case TimeLabelMode::years: return format("%d", d.year);
  }
  return {};
}

std::string barDateText(const QuoteSeries& series, std::int64_t time, bool intraday) {
  const ExchangeDate d = exchangeDate(series, time);
  std::string text = format("%d/%d/%d", d.month, d.day, d.year);
  if (intraday) text += format(" %02d:%02d", d.hour, d.minute);
  return text;
}

// Decided by the enum's numeric values alone, so reordering IndicatorId changes which indicators
// get a pane.
bool isPaneIndicator(IndicatorId id) {
  const auto i = static_cast<int>(id);
  return (i >= 8 && i <= 13) || i >= 22;
}

std::string indicatorLegendLabel(IndicatorId id, const IndicatorParams& p) {
  using P = IntParam;
  switch (id) {
    case IndicatorId::volume: return "Volume";
    case IndicatorId::sma1:
    case IndicatorId::sma2:
    // The enum value minus 1 picks the period, so sma1 to sma3 must keep consecutive values that
    // line up with smaPeriods; ema1 and ema2 do the same with an offset of 4.
    case IndicatorId::sma3: return format("SMA %d", p.smaPeriods[static_cast<std::size_t>(id) - 1]);
    case IndicatorId::ema1:
    case IndicatorId::ema2: return format("EMA %d", p.emaPeriods[static_cast<std::size_t>(id) - 4]);
    case IndicatorId::bollinger: return format("BB %d, %.1f", p.get(P::bbPeriod), p.get(RealParam::bbMult));
    case IndicatorId::vwap: return "VWAP";
    case IndicatorId::rsi: return format("RSI %d", p.get(P::rsiPeriod));
    case IndicatorId::macd:
      return format("MACD %d, %d, %d", p.get(P::macdFast), p.get(P::macdSlow), p.get(P::macdSignal));
    case IndicatorId::stochFast: return format("Stoch Fast %d, %d", p.get(P::stochFastK), p.get(P::stochFastD));
    case IndicatorId::stochSlow:
      return format("Stoch Slow %d, %d, %d", p.get(P::stochSlowK), p.get(P::stochSlowD), p.get(P::stochSlowSmooth));
    case IndicatorId::atr: return format("ATR %d", p.get(P::atrPeriod));
    case IndicatorId::willR: return format("Williams %%R %d", p.get(P::willRPeriod));
    case IndicatorId::wma: return format("WMA %d", p.get(P::wmaPeriod));
    case IndicatorId::hma: return format("HMA %d", p.get(P::hmaPeriod));
    case IndicatorId::keltner:
      return format("KC %d, %.1f, %d", p.get(P::kcPeriod), p.get(RealParam::kcMult), p.get(P::kcAtr));
    case IndicatorId::donchian: return format("DC %d", p.get(P::dcPeriod));
    case IndicatorId::ichimoku:
      return format("Ichimoku %d, %d, %d", p.get(P::ichiTenkan), p.get(P::ichiKijun), p.get(P::ichiSpanB));
    // %g writes the step and the maximum in their shortest form instead of a fixed number of
    // decimals.
    case IndicatorId::psar: return format("SAR %g, %g", p.get(RealParam::sarStep), p.get(RealParam::sarMax));
    case IndicatorId::superTrend: return format("SuperTrend %d, %.1f", p.get(P::stAtr), p.get(RealParam::stFactor));
    case IndicatorId::pivots:
      return format("Pivots %s, %s", pivotName(kPivotTypes, 3, p.get(P::pivotType)),
                    pivotName(kPivotPeriods, 5, p.get(P::pivotPeriod)));
    case IndicatorId::adx: return format("DMI %d, %d", p.get(P::adxDi), p.get(P::adxSmooth));
    case IndicatorId::obv: return "OBV";
    case IndicatorId::stochRsi:
      return format("Stoch RSI %d, %d, %d", p.get(P::stochRsiLen), p.get(P::stochRsiK), p.get(P::stochRsiD));
    case IndicatorId::cci: return format("CCI %d", p.get(P::cciPeriod));
    case IndicatorId::mfi: return format("MFI %d", p.get(P::mfiPeriod));
    case IndicatorId::roc: return format("ROC %d", p.get(P::rocPeriod));
    case IndicatorId::mom: return format("Mom %d", p.get(P::momPeriod));
    case IndicatorId::cmf: return format("CMF %d", p.get(P::cmfPeriod));
    case IndicatorId::accDist: return "A/D";
    case IndicatorId::aroon: return format("Aroon %d", p.get(P::aroonPeriod));
  }
  return {};
}

std::string indicatorMenuLabel(IndicatorId id, const IndicatorParams& p) {
  const auto index = static_cast<int>(id);
  if (id == IndicatorId::bollinger)
    return format("Bollinger Bands (%d, %.1f)", p.get(IntParam::bbPeriod), p.get(RealParam::bbMult));
  // Indicators whose enum value is below 14 use their legend text as the menu item.
  if (index < 14) return indicatorLegendLabel(id, p);
  // The legend is the short name, a blank and the parameters; the menu uses the full name.
  const std::string legend = indicatorLegendLabel(id, p);
  std::string name(indicatorDisplayName(id));
  // OBV and A/D carry no parameters, so the bare display name is the item.
  if (id == IndicatorId::obv || id == IndicatorId::accDist) return name;
  // The parameters start after the short name. Stoch RSI's short name contains a blank, so its
  // length is used instead of the first blank. Example: "HMA 20" gives "20", and the item becomes
  // the display name followed by " (20)".
  const std::size_t shortEnd = id == IndicatorId::stochRsi ? std::string_view("Stoch RSI").size() : legend.find(' ');
  return name + " (" + legend.substr(shortEnd + 1) + ")";
}

}  // namespace pv
