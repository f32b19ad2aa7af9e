#pragma once
// What the performance window shows of a computed history: the period, its base point, the
// chart's two series, the summary and the status texts.
#include "reports/performance.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

enum class PerfPeriod { month1, months3, months6, yearToDate, year1, years3, years5, years10, all };
constexpr int kPerfPeriodCount = 9;
// The "Period:" chooser text ("1 Month" ... "All") and the command line's code ("1M" ... "All").
const char* perfPeriodText(PerfPeriod period);
std::optional<PerfPeriod> perfPeriodFromCode(std::string_view code);

// What the chart draws per point: y1, and y2 when hasY2.
struct PerfChartPoint {
  DayNumber day = 0;
  double y1 = 0;
  double y2 = 0;
  bool hasY2 = false;
};

// The loader's range index for a history whose first transaction is `days` before today.
int historyLoaderRange(int days);

// The period's first day counted back from the last point, never before the first point.
DayNumber periodStart(PerfPeriod period, const std::vector<PerfPoint>& points);
// The last point on or before `start`, moved past leading days with nothing held or valued.
size_t basePointIndex(const std::vector<PerfPoint>& points, DayNumber start);

// The benchmark's adjusted close on or before the day; 0 when it has none by then.
double benchmarkPriceOn(const std::vector<PricePoint>& benchmark, DayNumber day);
// The benchmark's price at the base day, or its first price when its history starts later.
double benchmarkBasePrice(const std::vector<PricePoint>& benchmark, DayNumber baseDay);
// The benchmark's growth in percent since the base day, for each point from the base on; empty
// entries where it has no price yet. All empty without a benchmark.
std::vector<std::optional<double>> benchmarkGrowth(const std::vector<PerfPoint>& points, size_t base,
                                                   const std::vector<PricePoint>& benchmark);

// "Value" (false): market value and net invested. "Return %" (true): the time-weighted return
// since the base and the benchmark's growth.
std::vector<PerfChartPoint> perfChartPoints(const std::vector<PerfPoint>& points, size_t base, bool returnMode,
                                            const std::vector<std::optional<double>>& growth);
// The time-weighted return in percent from the base to the last point.
double timeWeightedReturn(const std::vector<PerfPoint>& points, size_t base);
// The days from the base on that the time-weighted chain left out.
int skippedDays(const std::vector<PerfPoint>& points, size_t base);

// The summary label; `benchmark` empty leaves its return out.
std::string perfSummaryText(const std::vector<PerfPoint>& points, size_t base, const std::string& benchmark,
                            const std::optional<double>& benchmarkReturn);
// The status label once nothing is pending: symbols without history, a missing benchmark, and
// the days the time-weighted chain left out, so that none is dropped silently.
std::string perfStatusText(std::vector<std::string> withoutHistory, const std::string& benchmark, bool benchmarkFailed,
                           int skippedDays);

}  // namespace pv
