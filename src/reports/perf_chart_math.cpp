/*
 * Computes the performance chart's geometry apart from painting. perfAxis finds the value range
 * over both series and rounds it to grid steps from roundedStep. perfPointX and perfValueY map
 * points to pixels, and perfHoverIndex maps a pixel column back to a point. Label and CSV texts
 * are formatted from the same points.
 */
#include "reports/perf_chart_math.h"

#include "model/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pv {
namespace {

std::string printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

const char* monthAbbreviation(int month) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kMonths[std::clamp(month, 1, 12) - 1];
}

}  // namespace

// For example, range 37 gives 7.4, which passes 5 and becomes 10; range 12 gives 2.4, which
// becomes 2.5. A range that is zero, negative, NaN or infinite gives 1.
double roundedStep(double range) {
  const double raw = range / 5;
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  for (const double nice : {1.0, 2.0, 2.5, 5.0})
    if (scaled <= nice + 1e-9) return nice * power;
  return 10 * power;
}

// For example, values 900 to 1000 keep their low and get step 20, giving an axis from 900 to 1000.
// Values 100 to 1000 start from 0, because 100 is under 0.4 of 1000.
PerfAxis perfAxis(const std::vector<PerfChartPoint>& points, bool returnMode) {
  double low = 0, high = 0;
  bool any = false;
  const auto take = [&](double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (const PerfChartPoint& p : points) {
    take(p.y1);
    if (p.hasY2) take(p.y2);
  }
  if (returnMode) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  } else if (low > 0 && low < 0.4 * high) {
    low = 0;
  }
  // A flat series is widened. A value of 50 gets 2.5 on each side, giving 47.5 to 52.5. No points
  // at all give -1 to 1 with step 0.5.
  if (high - low < 1e-9) {
    const double widen = returnMode ? 1 : std::max(0.05 * std::fabs(high), 1.0);
    low -= widen;
    high += widen;
  }
  PerfAxis axis;
  axis.step = roundedStep(high - low);
  axis.min = std::floor(low / axis.step) * axis.step;
  axis.max = std::ceil(high / axis.step) * axis.step;
  // Values lying exactly on one grid line would floor and ceil to the same number, so at least one
  // step is kept.
  if (axis.max - axis.min < axis.step) axis.max = axis.min + axis.step;
  return axis;
}

std::string perfAxisLabel(double value, double step, bool returnMode) {
  if (returnMode) return printed(step < 1 ? "%.1f%%" : "%.0f%%", value);
  const double size = std::fabs(value);
  // For example, 2500000 with step 500000 prints "2.5M", while 1500000 with step 50000 keeps two
  // decimals, "1.50M".
  if (size >= 1000000) return printed(step < 100000 ? "%.2fM" : "%.1fM", value / 1000000);
  if (size >= 10000) return printed(step < 1000 ? "%.1fK" : "%.0fK", value / 1000);
  return formatGrouped(value, 0);
}

std::string perfDateLabel(DayNumber day, bool manyPoints) {
  int year = 0, month = 0, dayOfMonth = 0;
  splitDate(day, year, month, dayOfMonth);
  char buffer[32];
  if (manyPoints)
    std::snprintf(buffer, sizeof buffer, "%s '%02d", monthAbbreviation(month), year % 100);
  else
    std::snprintf(buffer, sizeof buffer, "%s %d", monthAbbreviation(month), dayOfMonth);
  return buffer;
}

// For example, left 10, right 110 and 5 points put point 2 at 10 + round(99 * 2 / 4) = 60.
int perfPointX(std::size_t i, std::size_t n, int left, int right) {
  if (n <= 1) return left + (right - left - 1) / 2;
  return left + static_cast<int>(std::lround(static_cast<double>(right - left - 1) * static_cast<double>(i) /
                                             static_cast<double>(n - 1)));
}

int perfValueY(double value, const PerfAxis& axis, int top, int bottom) {
  const double span = axis.max - axis.min;
  const double share = span > 0 ? (value - axis.min) / span : 0;
  // axis.min lands on bottom - 1 and axis.max on top. A zero span puts every value on bottom - 1.
  return bottom - 1 - static_cast<int>(std::lround((bottom - top - 1) * share));
}

// This is the inverse of perfPointX. With the numbers above, x 60 gives 4 * 50 / 99 = 2.02, which
// is point 2. Points outside the plot are clamped to the first or last point.
std::optional<std::size_t> perfHoverIndex(int x, std::size_t n, int left, int right) {
  if (n == 0 || x < left - 4 || x > right + 4) return std::nullopt;
  if (n == 1 || right - left <= 1) return 0;
  const double at = static_cast<double>(n - 1) * (x - left) / (right - left - 1);
  return static_cast<std::size_t>(std::clamp<long>(std::lround(at), 0, static_cast<long>(n - 1)));
}

std::string perfCsv(const std::vector<PerfChartPoint>& points, bool returnMode, const std::string& benchmark) {
  std::string out = "\xEF\xBB\xBF";
  out +=
      returnMode ? "Date,Portfolio %," + benchmark + " %\r\n" : std::string("Date,Market Value,Net Invested,Gain\r\n");
  for (const PerfChartPoint& p : points) {
    out += formatDate(p.day) + "," + formatTrimmed(p.y1, 2) + ",";
    // The Value mode's gain is y1 less y2, that is, market value less net invested. The Return
    // mode leaves the benchmark cell empty when a point has no y2.
    if (!returnMode)
      out += formatTrimmed(p.y2, 2) + "," + formatTrimmed(p.y1 - p.y2, 2);
    else if (p.hasY2)
      out += formatTrimmed(p.y2, 2);
    out += "\r\n";
  }
  return out;
}

}  // namespace pv
