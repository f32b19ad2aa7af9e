#pragma once
#include "drawings/drawing_plot.h"
#include "drawings/drawing_shapes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pv::testing {

// Ten daily bars with a weekend after the fifth; bar i opens at 100 + i, reaches 103 + i and
// 99 + i and closes at 101 + i. The plot is 400 x 400 px, 40 px a bar from bar 0, prices 80 to
// 120 from bottom to top: bar i is centred at x = 40 i + 20 and price p is at y = 400 - 10 (p - 80).
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1700006400;
constexpr int kDays[] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11};

inline std::int64_t barTime(int i) { return kStart + kDays[i] * kDay; }
inline double xOf(double bar) { return 40 * bar + 20; }
inline double yOf(double price) { return 400 - 10 * (price - 80); }

inline const std::vector<Bar>& testBars() {
  static const std::vector<Bar> bars = [] {
    std::vector<Bar> all;
    for (int i = 0; i < 10; ++i)
      all.push_back({barTime(i), 100.0 + i, 103.0 + i, 99.0 + i, 101.0 + i, 101.0 + i, 1000});
    return all;
  }();
  return bars;
}

inline DrawingPlot testPlot(const std::vector<Bar>& bars = testBars()) {
  DrawingPlot plot;
  plot.left = 0, plot.top = 0, plot.right = 400, plot.bottom = 400;
  plot.slotWidth = 40;
  plot.bars = bars;
  plot.intervalSeconds = kDay;
  plot.low = 80, plot.high = 120;
  return plot;
}

inline ChartPoint at(int bar, double price) { return {barTime(bar), price}; }

inline Drawing make(int type, std::vector<ChartPoint> points, double value1 = 0, double value2 = 0) {
  Drawing d;
  d.type = type;
  d.points = std::move(points);
  d.value1 = value1;
  d.value2 = value2;
  normalizeDrawing(d);
  return d;
}

inline DrawingTexts testTexts() {
  DrawingTexts texts;
  texts.price = [](double price) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", price);
    return std::string(buffer);
  };
  texts.barTime = [](std::int64_t time) { return "day " + std::to_string((time - kStart) / kDay); };
  return texts;
}

}  // namespace pv::testing
