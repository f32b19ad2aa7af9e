/*
 * Converts between chart coordinates (time, price) and the price pane's pixels. Time passes
 * through a fractional bar position: timeAt and positionOf interpolate between neighbouring bars
 * inside the series and use the nominal interval outside it. xOfPosition and positionOfX map
 * positions to x. Prices map to y linearly, or through the natural log on a log axis. toChartPoint
 * and channelOffset build on these to turn the mouse into drawing data.
 */
#include "drawings/drawing_plot.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// Each step halves the bracket.
constexpr int kBisectionSteps = 100;

// Where a log axis cannot place a price (0 or below): far under the pane, out of sight.
constexpr double kBelowLogAxis = 1e6;

// Stored times may be anything a 64-bit number holds: work in doubles and stay inside its range.
constexpr double kTimeLimit = 9e18;

std::int64_t later(std::int64_t base, double seconds) {
  // Rounds the offset, then clamps before llround, so huge positions cannot overflow a 64-bit
  // time.
  return std::llround(std::clamp(static_cast<double>(base) + std::round(seconds), -kTimeLimit, kTimeLimit));
}

double secondsBetween(std::int64_t from, std::int64_t to) {
  return static_cast<double>(to) - static_cast<double>(from);
}

}  // namespace

double DrawingPlot::xOfPosition(double position) const {
  // Example: left 10, first 100, slot 8 and position 102 give 10 + 2.5 × 8 = 30, the centre of bar
  // 102.
  return left + (position - static_cast<double>(first) + 0.5) * slotWidth;
}

double DrawingPlot::positionOfX(double x) const {
  // A zero or NaN slot width maps every x to the first visible bar.
  if (!(slotWidth > 0)) return static_cast<double>(first);
  return (x - left) / slotWidth + static_cast<double>(first) - 0.5;
}

double DrawingPlot::y(double value) const {
  if (log && !(value > 0)) return bottom + kBelowLogAxis;
  const double t = log ? std::log(value) : value;
  return bottom - (t - low) / (high - low) * (bottom - top);
}

double DrawingPlot::price(double at) const {
  // A pane with no height answers the axis' bottom price.
  if (!(bottom > top)) return log ? std::exp(low) : low;
  const double t = low + (bottom - at) / (bottom - top) * (high - low);
  return log ? std::exp(t) : t;
}

std::int64_t DrawingPlot::timeAt(double position) const {
  const double length = intervalSeconds > 0 ? static_cast<double>(intervalSeconds) : 86400.0;
  // A NaN or infinite position is treated as bar 0.
  if (!std::isfinite(position)) position = 0;
  if (bars.empty()) return later(0, position * length);
  const double lastIndex = static_cast<double>(bars.size() - 1);
  if (position < 0) return later(bars.front().time, position * length);
  if (position >= lastIndex) return later(bars.back().time, (position - lastIndex) * length);
  // Position lies in [0, lastIndex) here, so truncation picks the bar on its left and index + 1
  // exists. Example: bars at 0 s and 100 s with position 0.25 give 25 s, so uneven gaps stretch
  // evenly.
  const auto index = static_cast<std::size_t>(position);
  const double fraction = position - static_cast<double>(index);
  return later(bars[index].time, secondsBetween(bars[index].time, bars[index + 1].time) * fraction);
}

double DrawingPlot::positionOf(std::int64_t time) const {
  const double length = intervalSeconds > 0 ? static_cast<double>(intervalSeconds) : 86400.0;
  if (bars.empty()) return static_cast<double>(time) / length;
  // Before the first bar and after the last one, positions advance by the nominal bar length.
  if (time <= bars.front().time) return secondsBetween(bars.front().time, time) / length;
  if (time >= bars.back().time)
    return static_cast<double>(bars.size() - 1) + secondsBetween(bars.back().time, time) / length;
  const auto after =
      std::upper_bound(bars.begin(), bars.end(), time, [](std::int64_t t, const Bar& b) { return t < b.time; });
  // upper_bound finds the first bar after `time`; the one before it is at or before `time`.
  const auto index = static_cast<std::size_t>(after - bars.begin()) - 1;
  return static_cast<double>(index) +
         secondsBetween(bars[index].time, time) / secondsBetween(bars[index].time, bars[index + 1].time);
}

PlotPoint DrawingPlot::at(const ChartPoint& point) const {
  return {xOfPosition(positionOf(point.time)), y(point.price)};
}

// Rounds to the nearest whole bar.
std::int64_t DrawingPlot::barAt(double x) const { return std::llround(positionOfX(x)); }

ChartPoint DrawingPlot::toChartPoint(double x, double mouseY, bool magnet) const {
  const std::int64_t b = barAt(x);
  ChartPoint point{timeAt(static_cast<double>(b)), price(mouseY)};
  // The magnet works only on a bar of the series. It compares distances on screen, so a log axis
  // is taken into account, and the strict < keeps the earliest value on ties.
  if (magnet && b >= 0 && static_cast<std::size_t>(b) < bars.size()) {
    const Bar& bar = bars[static_cast<std::size_t>(b)];
    double nearest = -1;
    for (const double value : {bar.open, bar.high, bar.low, bar.close}) {
      const double distance = std::fabs(y(value) - mouseY);
      if (nearest < 0 || distance < nearest) {
        nearest = distance;
        point.price = value;
      }
    }
  }
  return point;
}

double DrawingPlot::channelOffset(const ChartPoint& p0, const ChartPoint& p1, double x, double mouseY) const {
  const double x0 = at(p0).x, x1 = at(p1).x;
  // The mouse's x is snapped to its bar's centre. t is its fraction along p0→p1 in screen x, and
  // values outside [0, 1] extrapolate the line.
  const double mouseX = xOfPosition(static_cast<double>(barAt(x)));
  const double t = x1 != x0 ? (mouseX - x0) / (x1 - x0) : 0;
  const double mousePrice = price(mouseY);
  // Example: p0 at 10, p1 at 20, t 0.5 and the mouse at 18 give an offset of 18 - 15 = 3.
  if (!log) return mousePrice - (p0.price + (p1.price - p0.price) * t);
  // On a log axis the shifted line is straight on screen between its shifted ends, so the offset
  // that meets the mouse has no closed form; the line's height at the mouse falls as it grows.
  const auto heightAt = [&](double offset) {
    return y(p0.price + offset) + (y(p1.price + offset) - y(p0.price + offset)) * t;
  };
  // `below` shifts both ends to at most the mouse price, so the line is under the mouse. `above`
  // shifts both to at least it. Each step keeps the mouse between them.
  double below = mousePrice - std::max(p0.price, p1.price), above = mousePrice - std::min(p0.price, p1.price);
  for (int i = 0; i < kBisectionSteps; ++i) {
    const double middle = (below + above) / 2;
    (heightAt(middle) > mouseY ? below : above) = middle;
  }
  return (below + above) / 2;
}

}  // namespace pv
