/*
 * Tests DrawingPlot's conversions between pixels and chart time and price: snapping the mouse to a
 * bar slot and, with the magnet, to one of that bar's prices, fractional positions across time
 * gaps, degenerate panes, log axes and the channel offset. Each test edits its own copy of
 * testPlot(), so no case sees another's changes.
 */
#include "drawing_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pv {
namespace {

using namespace pv::testing;

TEST(DrawingPlot, MouseToChartPoint) {
  const DrawingPlot plot = testPlot();
  // The expectations imply 40 px slots: 19 px right of bar 2's centre stays on bar 2 and 21 px
  // reaches bar 3. Outside the bars each slot adds one interval. With the magnet, 102.4 is nearest
  // the open; at 104 the high and the close are one unit away each and the high wins.
  const struct {
    const char* name;
    double x, y;
    bool magnet;
    std::int64_t time;
    double price;
  } cases[] = {
      {"BarCentre", xOf(2), yOf(95), false, barTime(2), 95},
      {"EdgeOfTheSlotRoundsToTheNearerBar", xOf(2) + 19, yOf(95), false, barTime(2), 95},
      {"PastTheEdgeIsTheNextBar", xOf(2) + 21, yOf(95), false, barTime(3), 95},
      {"TheWeekendGapIsOneBar", xOf(5), yOf(95), false, kStart + 7 * kDay, 95},
      {"BeforeTheFirstBarByTheInterval", xOf(-3), yOf(95), false, kStart - 3 * kDay, 95},
      {"AfterTheLastBarByTheInterval", xOf(12), yOf(95), false, barTime(9) + 3 * kDay, 95},
      // Bar 2: open 102, high 105, low 101, close 103.
      {"MagnetNearestOnScreen", xOf(2), yOf(102.4), true, barTime(2), 102},
      {"MagnetTieGoesToTheFirst", xOf(2), yOf(104), true, barTime(2), 105},
      {"MagnetFarAboveTakesTheHigh", xOf(2), yOf(118), true, barTime(2), 105},
      {"MagnetOutsideTheSeriesKeepsTheMouse", xOf(12), yOf(102.4), true, barTime(9) + 3 * kDay, 102.4},
  };
  for (const auto& c : cases) {
    const ChartPoint p = plot.toChartPoint(c.x, c.y, c.magnet);
    EXPECT_EQ(p.time, c.time) << c.name;
    EXPECT_NEAR(p.price, c.price, 1e-9) << c.name;
  }
}

TEST(DrawingPlot, CtrlTurnsTheMagnetAround) {
  // magnetActive behaves as an exclusive or of the setting and Ctrl.
  EXPECT_FALSE(magnetActive(false, false));
  EXPECT_TRUE(magnetActive(false, true));
  EXPECT_TRUE(magnetActive(true, false));
  EXPECT_FALSE(magnetActive(true, true));
  // With the setting on and Ctrl held, a click between high and low keeps the mouse's price.
  EXPECT_NEAR(testPlot().toChartPoint(xOf(2), yOf(102.4), magnetActive(true, true)).price, 102.4, 1e-9);
}

TEST(DrawingPlot, TimesBetweenBarsGoByFractionAndMapBack) {
  const DrawingPlot plot = testPlot();
  EXPECT_EQ(plot.timeAt(4.5), kStart + 4 * kDay + 3 * kDay / 2);  // half of the weekend gap
  // Before bar 0 the step is the interval, so half a position back is half a day.
  EXPECT_EQ(plot.timeAt(-0.5), kStart - kDay / 2);
  for (const double position : {-7.25, -1.0, 0.0, 2.0, 4.5, 5.0, 8.75, 9.0, 15.5})
    EXPECT_NEAR(plot.positionOf(plot.timeAt(position)), position, 1e-9) << position;
  // With no interval set, each position past bar 9 still adds a day.
  DrawingPlot noLength = plot;
  noLength.intervalSeconds = 0;
  EXPECT_EQ(noLength.timeAt(11), barTime(9) + 2 * kDay);
}

TEST(DrawingPlot, AnEmptyPaneStillGivesFinitePoints) {
  // A window shrunk to nothing must not leave a point that cannot be stored.
  DrawingPlot plot = testPlot();
  plot.slotWidth = 0;
  plot.bottom = plot.top;
  const ChartPoint p = plot.toChartPoint(10, 10, true);
  EXPECT_EQ(p.time, barTime(0));
  EXPECT_TRUE(std::isfinite(p.price));
}

TEST(DrawingPlot, LogarithmicAxis) {
  DrawingPlot plot = testPlot();
  plot.log = true;
  plot.low = std::log(10.0), plot.high = std::log(1000.0);
  // The pane runs from 0 to 400 px, so y 100 is a quarter of the way down. In base ten that gives
  // 3 − 0.25 × 2 = 2.5, which is price sqrt(1e5).
  EXPECT_NEAR(plot.y(100), 200, 1e-9);
  EXPECT_NEAR(plot.price(100), std::sqrt(1e5), 1e-6);
  EXPECT_GT(plot.y(0), plot.bottom) << "no price 0 on a log axis: below the pane";
}

TEST(DrawingPlot, ChannelOffsetPutsTheSecondLineThroughTheMouse) {
  for (const bool log : {false, true}) {
    DrawingPlot plot = testPlot();
    if (log) plot.log = true, plot.low = std::log(50.0), plot.high = std::log(200.0);
    const ChartPoint p0{barTime(1), 100}, p1{barTime(5), 120};
    const double mouseX = xOf(3) + 7, mouseY = plot.y(95);  // rounds to bar 3
    // The p0 to p1 line is at 110 at bar 3, halfway from 100 to 120, and the mouse is at 95, hence
    // −15. The extra 7 px are dropped by rounding to bar 3, which is why the check interpolates at
    // xOf(3).
    const double offset = plot.channelOffset(p0, p1, mouseX, mouseY);
    const PlotPoint a = plot.at({p0.time, p0.price + offset}), b = plot.at({p1.time, p1.price + offset});
    const double t = (xOf(3) - a.x) / (b.x - a.x);
    EXPECT_NEAR(a.y + (b.y - a.y) * t, mouseY, 1e-6) << (log ? "log" : "linear");
    if (!log) {
      EXPECT_NEAR(offset, -15, 1e-9);
    }
  }
}

}  // namespace
}  // namespace pv
