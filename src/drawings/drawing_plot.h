#pragma once
#include "model/quote_series.h"
#include "drawings/drawing.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pv {

// A place on the screen, in the chart's pixels at the view's scale.
struct PlotPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// How the price pane maps bars and prices to pixels, filled by the chart view from its last
// paint (or by printing at the printer's scale): the plot's left and right, the price pane's top,
// bottom, axis range and log flag, the slot width and first visible bar of the layout. Bar positions count from the series' first bar
// and may lie outside it or between bars; bar b's centre is at left + (b - first + 0.5) * slot.
struct DrawingPlot {
  double left = 0, top = 0, right = 0, bottom = 0;
  double slotWidth = 1;
  std::size_t first = 0;             // first visible bar
  std::span<const Bar> bars;         // ascending by time
  std::int64_t intervalSeconds = 0;  // nominal length of a bar; 86400 when not positive
  double low = 0, high = 1;          // the price axis' bottom and top; natural logarithms on a log axis
  bool log = false;
  double scale = 1;  // the view's scale s

  double xOfPosition(double position) const;
  double positionOfX(double x) const;
  double y(double price) const;
  double price(double y) const;
  // The time of a bar position: by the nominal length outside the series, by fraction between bars.
  std::int64_t timeAt(double position) const;
  // The inverse of timeAt.
  double positionOf(std::int64_t time) const;
  PlotPoint at(const ChartPoint& point) const;
  // The bar position under x, rounded to a whole bar.
  std::int64_t barAt(double x) const;
  // The mouse as a drawing point; with the magnet the price snaps to the nearest of the bar's
  // open, high, low and close on screen (the first of them on ties) when the bar exists.
  ChartPoint toChartPoint(double x, double y, bool magnet) const;
  // The Parallel Channel's offset that puts its second line through the mouse at the mouse's bar.
  double channelOffset(const ChartPoint& p0, const ChartPoint& p1, double x, double y) const;
};

// The magnet works while the setting is on and Ctrl is up, or the setting is off and Ctrl down.
constexpr bool magnetActive(bool drawMagnetSetting, bool ctrlHeld) { return drawMagnetSetting != ctrlHeld; }

}  // namespace pv
