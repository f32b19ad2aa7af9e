/*
 * Draws a Long or Short Position as profit and loss boxes running from the entry line to the
 * target and the stop, labelled with the figures from positionFigures. It draws nothing until the
 * drawing has three points. The box's horizontal extent comes from the entry and target only.
 */
#include "drawings/drawing_tools.h"
#include "drawings/position_figures.h"
#include "drawings/shape_kit.h"

#include <algorithm>

namespace pv::shapes {
namespace {

constexpr std::uint32_t kProfit = 0x089981;
constexpr std::uint32_t kLoss = 0xF23645;

}  // namespace

void positionShapes(const Kit& kit) {
  if (kit.drawing.points.size() < 3) return;
  const auto& p = kit.drawing.points;
  const PlotPoint entry = kit.point(0), target = kit.point(1), stop = kit.point(2);
  const double left = std::min(entry.x, target.x);
  // The box is at least 2 kit.s wide, so it stays visible when the entry and target share an x.
  const double right = std::max(std::max(entry.x, target.x), left + 2 * kit.s);
  const auto zone = [&](double y) {
    return std::vector<PlotPoint>{{left, entry.y}, {right, entry.y}, {right, y}, {left, y}};
  };
  kit.fill(zone(target.y), kProfit, 55, true);
  kit.fill(zone(stop.y), kLoss, 55, true);
  kit.stroke({{left, entry.y}, {right, entry.y}}, 1, kDrawingGrey);

  const PositionFigures figures = positionFigures(kit.drawing);
  const auto priceText = [&](double price) {
    return kit.texts.price ? kit.texts.price(price) : formatted("%g", price);
  };
  const double gap = 3 * kit.s, x = left + gap;
  // Each label sits beyond its line, away from the entry.
  const auto beyondLine = [&](double y) {
    // A line whose y is at most the entry's gets its label ending a gap above it; otherwise the
    // label starts a gap below it.
    const bool above = y <= entry.y;
    return std::pair{PlotPoint{x, above ? y - gap : y + gap}, above ? LabelAlign::kEnd : LabelAlign::kStart};
  };
  const auto [targetAt, targetAlign] = beyondLine(target.y);
  kit.label("Target: " + priceText(p[1].price) + formatted(" (%+.2f%%)", figures.targetPercent), targetAt, kProfit,
            LabelFont::kRegular, LabelAlign::kStart, targetAlign);
  const auto [stopAt, stopAlign] = beyondLine(stop.y);
  kit.label("Stop: " + priceText(p[2].price) + formatted(" (%+.2f%%)", figures.stopPercent), stopAt, kLoss,
            LabelFont::kRegular, LabelAlign::kStart, stopAlign);
  const char* side = kit.drawing.type == kLongPosition ? "Long" : "Short";
  // The side and the risk-to-reward ratio sit on the entry line itself, vertically centred on it.
  kit.label(side + formatted("   R:R %.2f", figures.riskReward), {x, entry.y}, kDrawingGrey, LabelFont::kRegular,
            LabelAlign::kStart, LabelAlign::kCentre);
  // Positions are drawn on the newest bars, where labels starting at the box would run off the plot.
  for (ShapeLabel& label : kit.out.labels) label.keepInPlot = true;
}

}  // namespace pv::shapes
