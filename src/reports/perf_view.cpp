/*
 * Turns a computed history into what the performance window shows. A period from a fixed table
 * gives a start day, counted back from the last point. basePointIndex finds the base point from
 * that day, and the chart series, benchmark growth, time-weighted return and texts are all taken
 * from that base on. Points must be sorted by day, and so must benchmark prices, because the
 * binary searches rely on it.
 */
#include "reports/perf_view.h"

#include "model/number_format.h"

#include <algorithm>

namespace pv {
namespace {

struct PeriodRow {
  const char* text;
  const char* code;
  int months;  // 0: year to date or all
};

// row() indexes this table by the enum's value, so the order must follow PerfPeriod. A months
// value of 0 means year to date, or for All the first point.
constexpr PeriodRow kPeriods[kPerfPeriodCount] = {
    {"1 Month", "1M", 1},       {"3 Months", "3M", 3},    {"6 Months", "6M", 6},
    {"Year to Date", "YTD", 0}, {"1 Year", "1Y", 12},     {"3 Years", "3Y", 36},
    {"5 Years", "5Y", 60},      {"10 Years", "10Y", 120}, {"All", "All", 0},
};

const PeriodRow& row(PerfPeriod period) { return kPeriods[static_cast<int>(period)]; }

// Months are counted on year * 12 + month - 1, and the day is clamped to the target month's
// length. For example, 31 May less 3 months gives the last day of February.
DayNumber monthsBefore(DayNumber day, int months) {
  int year = 0, month = 0, dayOfMonth = 0;
  splitDate(day, year, month, dayOfMonth);
  const int index = year * 12 + (month - 1) - months;
  year = index / 12;
  month = index % 12 + 1;
  return makeDate(year, month, std::min(dayOfMonth, daysInMonth(year, month)));
}

// A positive adjusted close is preferred; otherwise the plain close is used.
double pointPrice(const PricePoint& p) { return p.adjClose > 0 ? p.adjClose : p.close; }

}  // namespace

const char* perfPeriodText(PerfPeriod period) { return row(period).text; }

// An unknown code gives none.
std::optional<PerfPeriod> perfPeriodFromCode(std::string_view code) {
  for (int i = 0; i < kPerfPeriodCount; ++i)
    if (code == kPeriods[i].code) return static_cast<PerfPeriod>(i);
  return std::nullopt;
}

// For example, 400 days fall past 330 and at or under 1065, which gives 6 + 1 = 7.
int historyLoaderRange(int days) {
  if (days <= 330) return 6;
  if (days <= 1065) return 7;
  if (days <= 1795) return 8;
  if (days < 3621) return 9;
  return 10;
}

// An empty history gives 0. All keeps the first point, because its months value is 0 and it is not
// the year-to-date period.
DayNumber periodStart(PerfPeriod period, const std::vector<PerfPoint>& points) {
  if (points.empty()) return 0;
  const DayNumber first = points.front().day, last = points.back().day;
  DayNumber start = first;
  if (period == PerfPeriod::yearToDate) {
    int year = 0, month = 0, day = 0;
    splitDate(last, year, month, day);
    start = makeDate(year, 1, 1);
  } else if (row(period).months > 0) {
    start = monthsBefore(last, row(period).months);
  }
  return std::max(start, first);
}

// upper_bound finds the first point after start, and stepping back one gives the last point on or
// before it. With days 1, 5, 9 and start 6, the base is index 1. A start before every point gives
// 0. Leading empty points are skipped, but never past the last point.
size_t basePointIndex(const std::vector<PerfPoint>& points, DayNumber start) {
  const auto after =
      std::upper_bound(points.begin(), points.end(), start, [](DayNumber d, const PerfPoint& p) { return d < p.day; });
  size_t base = after == points.begin() ? 0 : static_cast<size_t>(after - points.begin()) - 1;
  while (base + 1 < points.size() && !points[base].hasHoldings && points[base].value <= 1e-9) ++base;
  return base;
}

double benchmarkPriceOn(const std::vector<PricePoint>& benchmark, DayNumber day) {
  const auto after = std::upper_bound(benchmark.begin(), benchmark.end(), day,
                                      [](DayNumber d, const PricePoint& p) { return d < p.day; });
  // A day before every benchmark price gives 0.
  return after == benchmark.begin() ? 0 : pointPrice(*std::prev(after));
}

double benchmarkBasePrice(const std::vector<PricePoint>& benchmark, DayNumber baseDay) {
  if (benchmark.empty()) return 0;
  return baseDay < benchmark.front().day ? pointPrice(benchmark.front()) : benchmarkPriceOn(benchmark, baseDay);
}

std::vector<std::optional<double>> benchmarkGrowth(const std::vector<PerfPoint>& points, size_t base,
                                                   const std::vector<PricePoint>& benchmark) {
  // There is one slot per point from the base on. All slots stay empty when no positive base price
  // exists.
  std::vector<std::optional<double>> growth(points.size() > base ? points.size() - base : 0);
  const double basePrice = points.empty() ? 0 : benchmarkBasePrice(benchmark, points[base].day);
  if (basePrice <= 0) return growth;
  for (size_t i = base; i < points.size(); ++i)
    if (const double price = benchmarkPriceOn(benchmark, points[i].day); price > 0)
      growth[i - base] = (price / basePrice - 1) * 100;
  return growth;
}

std::vector<PerfChartPoint> perfChartPoints(const std::vector<PerfPoint>& points, size_t base, bool returnMode,
                                            const std::vector<std::optional<double>>& growth) {
  std::vector<PerfChartPoint> chart;
  const double baseTwr = base < points.size() ? points[base].twr : 0;
  for (size_t i = base; i < points.size(); ++i) {
    const PerfPoint& p = points[i];
    if (!returnMode) {
      chart.push_back({p.day, p.value, p.netInvested, true});
      continue;
    }
    // The time-weighted index is rebased to the base point. An index of 1.10 at the base and 1.21
    // now gives 10%. A base index that is not positive gives 0.
    PerfChartPoint c{p.day, baseTwr > 0 ? (p.twr / baseTwr - 1) * 100 : 0, 0, false};
    if (i - base < growth.size() && growth[i - base]) {
      c.y2 = *growth[i - base];
      c.hasY2 = true;
    }
    chart.push_back(c);
  }
  return chart;
}

double timeWeightedReturn(const std::vector<PerfPoint>& points, size_t base) {
  if (base >= points.size() || points[base].twr <= 0) return 0;
  return (points.back().twr / points[base].twr - 1) * 100;
}

int skippedDays(const std::vector<PerfPoint>& points, size_t base) {
  int days = 0;
  // Counting starts after the base, because the base point's own day lies before the period.
  for (size_t i = base + 1; i < points.size(); ++i) days += points[i].skipped ? 1 : 0;
  return days;
}

std::string perfSummaryText(const std::vector<PerfPoint>& points, size_t base, const std::string& benchmark,
                            const std::optional<double>& benchmarkReturn) {
  if (base >= points.size()) return {};
  const PerfPoint &first = points[base], &last = points.back();
  // The gain is the change in value less the change in net invested. Value going from 1000 to 1300
  // while net invested goes from 800 to 1000 gives 100.
  const double gain = (last.value - first.value) - (last.netInvested - first.netInvested);
  std::string text = formatDate(first.day) + " to " + formatDate(last.day) + ":  value " + formatMoney(last.value) +
                     ",  net invested " + formatMoney(last.netInvested) + ",  gain " + formatSignedMoney(gain) +
                     ",  time-weighted return " + formatSignedPercent(timeWeightedReturn(points, base));
  if (!benchmark.empty() && benchmarkReturn) text += ",  " + benchmark + " " + formatSignedPercent(*benchmarkReturn);
  return text;
}

std::string perfStatusText(std::vector<std::string> withoutHistory, const std::string& benchmark, bool benchmarkFailed,
                           int skippedDays) {
  // The list is taken by value, then sorted and deduplicated, and the benchmark is removed. At
  // most 6 names are written before ", ...". Notes are joined by two spaces.
  std::sort(withoutHistory.begin(), withoutHistory.end());
  withoutHistory.erase(std::unique(withoutHistory.begin(), withoutHistory.end()), withoutHistory.end());
  std::erase(withoutHistory, benchmark);
  std::string text;
  if (!withoutHistory.empty()) {
    text = "No price history for ";
    for (size_t i = 0; i < withoutHistory.size() && i < 6; ++i) text += (i ? ", " : "") + withoutHistory[i];
    if (withoutHistory.size() > 6) text += ", ...";
    text += ": valued at the last transaction price.";
  }
  const auto append = [&text](const std::string& note) { text += (text.empty() ? "" : "  ") + note; };
  if (benchmarkFailed && !benchmark.empty()) append("Benchmark " + benchmark + " not found.");
  if (skippedDays > 0)
    append(std::to_string(skippedDays) + (skippedDays == 1 ? " day" : " days") +
           " without a value at the start left out of the time-weighted return.");
  return text;
}

}  // namespace pv
