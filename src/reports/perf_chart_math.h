#pragma once
// The performance chart's geometry and labels, apart from any painting: the value axis with its
// rounded grid step, where points and values go, and the texts of the axes.
#include "reports/perf_view.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pv {

struct PerfAxis {
  double min = 0;
  double max = 1;
  double step = 1;
};

// A fifth of the range scaled into [1, 10) and rounded up to 1, 2, 2.5, 5 or 10, scaled back.
double roundedStep(double range);
// The axis over y1 and the present y2: from 0 for values whose low is small beside their high,
// always through 0 for returns, widened when flat, on whole steps.
PerfAxis perfAxis(const std::vector<PerfChartPoint>& points, bool returnMode);
// "12%" / "2.5%" for returns; "1.25M", "12K", "950" for values, by the step's size.
std::string perfAxisLabel(double value, double step, bool returnMode);
// "Mar 5" when fewer than 200 points are shown, else "Mar '24".
std::string perfDateLabel(DayNumber day, bool manyPoints);

// Point i of n spread over [left, right - 1]; a single point in the middle.
int perfPointX(std::size_t i, std::size_t n, int left, int right);
// A value on the axis between bottom - 1 and top.
int perfValueY(double value, const PerfAxis& axis, int top, int bottom);
// The point nearest to x, or none when x is more than 4 pixels outside the plot.
std::optional<std::size_t> perfHoverIndex(int x, std::size_t n, int left, int right);

// The export of the shown points: "Value" as date, market value, net invested and gain;
// "Return %" as date, the portfolio's and the benchmark's percent. Byte-order mark, CR LF.
std::string perfCsv(const std::vector<PerfChartPoint>& points, bool returnMode, const std::string& benchmark);

}  // namespace pv
