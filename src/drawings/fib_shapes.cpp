/*
 * Draws the five Fibonacci tools through the shared Kit. fibonacciShapes checks the point count
 * and dispatches by type. Each drawer converts stored prices and times to plot coordinates through
 * kit.plot and kit.point. Retracement and extension share the levels helper over their own tables.
 * Fan and arcs reuse the first kFanLevels retracement levels and colours, and time zones step
 * along bar positions by the Fibonacci offsets in kTimeZones.
 */
#include "drawings/drawing_tools.h"
#include "drawings/shape_kit.h"

#include <algorithm>
#include <cmath>

namespace pv::shapes {
namespace {

struct Level {
  double level;
  std::uint32_t rgb;
};

constexpr Level kRetracement[] = {{0, kDrawingGrey}, {0.236, 0xF23645}, {0.382, 0xFF9800}, {0.5, 0x4CAF50},
                                  {0.618, 0x089981}, {0.786, 0x00BCD4}, {1, kDrawingGrey}, {1.618, 0x2962FF},
                                  {2.618, 0xF23645}, {3.618, 0x9C27B0}, {4.236, 0xE91E63}};
constexpr Level kExtension[] = {{0, kDrawingGrey}, {0.618, 0x089981}, {1, kDrawingGrey},
                                {1.272, 0xFF9800}, {1.618, 0x2962FF}, {2.618, 0xF23645}};
constexpr int kTimeZones[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
constexpr size_t kFanLevels = 7;      // the retracement's levels from 0 to 1
constexpr size_t kFirstArcLevel = 1;  // the arcs leave out level 0

std::string levelText(const Kit& kit, double level, double price) {
  return formatted("%g (", level) + (kit.texts.price ? kit.texts.price(price) : formatted("%g", price)) + ")";
}

// Horizontal levels with their labels above the line at the left end, and for the retracement
// the bands between them.
template <size_t N>
void levels(const Kit& kit, const Level (&table)[N], double base, double step, double left, double right, bool bands) {
  double previousY = 0;
  for (size_t i = 0; i < N; ++i) {
    // Each level's price is base + step * level. A retracement from 100 to 200 passes base 200 and
    // step -100, putting 0.236 at 176.4 and 1.618 at 38.2.
    const double price = base + step * table[i].level;
    const double y = kit.plot.y(price);
    // Band i spans from level i-1's line to level i's and takes level i's colour; the first level
    // has no band.
    if (bands && i > 0) kit.fill({{left, previousY}, {right, previousY}, {right, y}, {left, y}}, table[i].rgb, 34);
    kit.stroke({{left, y}, {right, y}}, 1.2, table[i].rgb);
    kit.label(levelText(kit, table[i].level, price), {left, y - 1 * kit.s}, table[i].rgb, LabelFont::kRegular,
              LabelAlign::kStart, LabelAlign::kEnd);
    previousY = y;
  }
}

void retracement(const Kit& kit) {
  const PlotPoint a = kit.point(0), b = kit.point(1);
  const double p0 = kit.drawing.points[0].price, p1 = kit.drawing.points[1].price;
  kit.stroke({a, b}, 1, kDrawingGrey, true);
  levels(kit, kRetracement, p1, p0 - p1, std::min(a.x, b.x), std::max(a.x, b.x), true);
}

void extension(const Kit& kit) {
  const PlotPoint a = kit.point(0), b = kit.point(1), c = kit.point(2);
  const auto& p = kit.drawing.points;
  kit.stroke({a, b}, 1, kDrawingGrey, true);
  kit.stroke({b, c}, 1, kDrawingGrey, true);
  // Lines start at C and run at least 40 kit.s wide, even when A and B share an x.
  const double width = std::max(40 * kit.s, std::fabs(b.x - a.x));
  // Projects the AB move from C: with A at 100, B at 150 and C at 120, level 1.618 lands at 120 +
  // 50 * 1.618 = 200.9.
  levels(kit, kExtension, p[2].price, p[1].price - p[0].price, c.x, c.x + width, false);
}

void timeZones(const Kit& kit) {
  const PlotPoint a = kit.point(0), b = kit.point(1);
  kit.stroke({a, b}, 1, kDrawingGrey, true);
  const double start = kit.plot.positionOf(kit.drawing.points[0].time);
  // The unit is the position distance between the two clicked times, and zone n sits n units from
  // the start.
  const double unit = kit.plot.positionOf(kit.drawing.points[1].time) - start;
  bool first = true;
  double previous = 0;
  for (size_t i = 0; i < std::size(kTimeZones); ++i) {
    const double position = start + unit * kTimeZones[i];
    // Skips a zone that lands on the previous one. This happens when the unit is 0, which leaves
    // only zone 0 drawn.
    if (!first && position == previous) continue;
    first = false;
    previous = position;
    const double x = kit.plot.xOfPosition(position);
    if (x < kit.plot.left || x > kit.plot.right) continue;
    // There are thirteen zones but eleven colours, so zones 11 and 12 wrap round to the first
    // colours.
    const std::uint32_t colour = kRetracement[i % std::size(kRetracement)].rgb;
    kit.stroke({{x, kit.plot.top}, {x, kit.plot.bottom}}, 1.2, colour);
    kit.label(formatted("%.0f", kTimeZones[i]), {x + 2 * kit.s, kit.plot.top + 2 * kit.s}, colour, LabelFont::kRegular,
              LabelAlign::kStart, LabelAlign::kStart);
  }
}

void fan(const Kit& kit) {
  const PlotPoint a = kit.point(0), b = kit.point(1);
  const double p0 = kit.drawing.points[0].price, p1 = kit.drawing.points[1].price;
  kit.stroke({a, b}, 1, kDrawingGrey, true);
  PlotPoint previousFar{};
  for (size_t i = 0; i < kFanLevels; ++i) {
    // Each ray runs from A through B's x at its level's price, from level 0 at B's price to level
    // 1 at A's.
    const PlotPoint through{b.x, kit.plot.y(p1 + (p0 - p1) * kRetracement[i].level)};
    const PlotPoint far = beyond(a, through);
    // The wedge between consecutive rays takes the later ray's colour.
    if (i > 0) kit.fill({a, previousFar, far}, kRetracement[i].rgb, 28);
    kit.stroke({a, far}, 1.2, kRetracement[i].rgb);
    kit.label(formatted("%g", kRetracement[i].level), {through.x + 3 * kit.s, through.y}, kRetracement[i].rgb,
              LabelFont::kRegular, LabelAlign::kStart, LabelAlign::kCentre);
    previousFar = far;
  }
}

void arcs(const Kit& kit) {
  const PlotPoint a = kit.point(0), b = kit.point(1);
  kit.stroke({a, b}, 1, kDrawingGrey, true);
  const double distance = std::hypot(b.x - a.x, b.y - a.y);
  // Under one unit between the points, no arcs are drawn, leaving only the line AB.
  if (distance < 1) return;
  const bool upper = a.y < b.y;  // on the side of the move's start
  for (size_t i = kFirstArcLevel; i < kFanLevels; ++i) {
    // Radii are the levels 0.236 to 1 times AB's length, so a 200-unit AB gives arcs from 47.2 to
    // 200, all centred on B.
    const double radius = kRetracement[i].level * distance;
    kit.out.arcs.push_back({b, radius, upper ? 0.0 : 180.0, 180, 1.2 * kit.s, kRetracement[i].rgb});
    const double labelY = upper ? b.y - radius - 2 * kit.s : b.y + radius + 2 * kit.s;
    kit.label(formatted("%g", kRetracement[i].level), {b.x, labelY}, kRetracement[i].rgb, LabelFont::kRegular,
              LabelAlign::kCentre, upper ? LabelAlign::kEnd : LabelAlign::kStart);
  }
}

}  // namespace

void fibonacciShapes(const Kit& kit) {
  // Extension needs three points and the others two; a drawing still being placed with fewer
  // points draws nothing.
  const size_t needed = kit.drawing.type == kFibExtension ? 3 : 2;
  if (kit.drawing.points.size() < needed) return;
  switch (kit.drawing.type) {
    case kFibRetracement: retracement(kit); break;
    case kFibExtension: extension(kit); break;
    case kFibTimeZones: timeZones(kit); break;
    case kFibFan: fan(kit); break;
    // Any type not listed above, kFibArcs among them, is drawn as arcs.
    default: arcs(kit); break;
  }
}

}  // namespace pv::shapes
