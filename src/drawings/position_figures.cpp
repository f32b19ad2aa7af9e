/*
 * Completes a position's stop from its two clicks, and computes reward, risk and percentage
 * figures from its entry, target and stop.
 */
#include "drawings/position_figures.h"

#include "drawings/drawing_tools.h"

#include <cmath>

namespace pv {

void completePosition(Drawing& d) {
  if (d.points.size() < 2) return;
  const ChartPoint entry = d.points[0];
  const ChartPoint clicked = d.points[1];
  const double mirrored = 2 * entry.price - clicked.price;
  const double other = mirrored > 0 ? mirrored : entry.price / 2;
  const bool losingSide = d.type == kLongPosition ? clicked.price < entry.price : clicked.price > entry.price;
  // For a long at entry 100, a click at 110 gives target 110 and stop 90; a click at 90 gives stop
  // 90 and target 110.
  const double target = losingSide ? other : clicked.price;
  const double stop = losingSide ? clicked.price : other;
  d.points = {entry, {clicked.time, target}, {clicked.time, stop}};
}

PositionFigures positionFigures(const Drawing& d) {
  PositionFigures f;
  if (d.points.size() < 3) return f;
  const double entry = d.points[0].price, target = d.points[1].price, stop = d.points[2].price;
  f.reward = std::fabs(target - entry);
  f.risk = std::fabs(entry - stop);
  // Entry 100, target 110 and stop 95 give reward 10, risk 5, R:R 2, +10 and -5 percent.
  f.riskReward = f.risk != 0 ? f.reward / f.risk : 0;
  if (entry != 0) {
    f.targetPercent = (target - entry) / entry * 100;
    f.stopPercent = (stop - entry) / entry * 100;
  }
  return f;
}

}  // namespace pv
