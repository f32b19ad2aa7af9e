// A full list of 500 drawings of every tool over a 5,000-bar series: a mouse move's hit test
// (a miss visits every drawing), the shapes of one paint, and the stored text both ways.
#include <benchmark/benchmark.h>

#include "benchmark_main.h"

#include "drawings/drawing_hits.h"
#include "drawings/drawing_shapes.h"
#include "drawings/drawing_text.h"
#include "drawings/drawing_tools.h"

#include <cmath>
#include <cstdio>

namespace pv {
namespace {

// Seconds in one day, the step between consecutive bar times.
constexpr std::int64_t kDay = 86400;
constexpr int kBars = 5000;

const std::vector<Bar>& bars() {
  // Times start at 1,000,000,000 and step one day. The sine keeps each close between 90 and 110,
  // so every price here stays within 89 to 111.
  static const std::vector<Bar> all = [] {
    std::vector<Bar> b;
    for (int i = 0; i < kBars; ++i) {
      const double close = 100 + 10 * std::sin(i / 50.0);
      b.push_back({1'000'000'000 + i * kDay, close - 0.5, close + 1, close - 1, close, close, 1000});
    }
    return b;
  }();
  return all;
}

DrawingPlot plot() {
  DrawingPlot p;
  // 200 slots of 6 each give exactly the 1200 width, so the plot shows the last 200 bars, starting
  // at bar 4800. The 80 to 120 price range covers every bar and every point.
  p.right = 1200, p.bottom = 600;
  p.slotWidth = 6;
  p.first = kBars - 200;
  p.bars = bars();
  p.intervalSeconds = kDay;
  p.low = 80, p.high = 120;
  return p;
}

// Tools in turn, each spread over the last 200 bars.
const std::vector<Drawing>& drawings() {
  static const std::vector<Drawing> all = [] {
    std::vector<Drawing> list;
    for (int i = 0; i < 500; ++i) {
      Drawing d;
      // The tool types come in turn, cycling through all `kDrawingToolCount` of them.
      d.type = i % kDrawingToolCount;
      for (int k = 0; k < 6; ++k) {
        // The index always falls in 4800 to 4999. For example, i = 1, k = 2 gives 4800 + (7 + 26)
        // % 200 = 4833, at price 90 + (3 + 10) % 25 = 103. Prices run from 90 to 114.
        const int bar = kBars - 200 + (i * 7 + k * 13) % 200;
        d.points.push_back({bars()[static_cast<size_t>(bar)].time, 90.0 + (i * 3 + k * 5) % 25});
      }
      d.value1 = 2;
      d.text = "note " + std::to_string(i);
      normalizeDrawing(d);
      list.push_back(std::move(d));
    }
    return list;
  }();
  return all;
}

DrawingTexts texts() {
  DrawingTexts t;
  t.price = [](double price) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", price);
    return std::string(buffer);
  };
  t.barTime = [](std::int64_t time) { return std::to_string(time); };
  return t;
}

// A fixed 6 per character and height 14, whatever the font, so label sizes cost almost nothing and
// do not blur the timing.
LabelSize measure(const std::string& text, LabelFont) { return {6.0 * static_cast<double>(text.size()), 14}; }

void BM_HitTestMiss(benchmark::State& state) {
  // The plot and the text formatters are built once, outside the timed loop.
  const DrawingPlot p = plot();
  const DrawingTexts t = texts();
  for (auto _ : state) benchmark::DoNotOptimize(hitTest(drawings(), -1, 3, 3, p, t, measure));
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

void BM_ShapesOfOnePaint(benchmark::State& state) {
  const DrawingPlot p = plot();
  const DrawingTexts t = texts();
  for (auto _ : state)
    for (const Drawing& d : drawings()) benchmark::DoNotOptimize(drawingShapes(d, p, t));
}
BENCHMARK(BM_ShapesOfOnePaint)->Unit(benchmark::kMicrosecond);

void BM_WriteDrawings(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(writeDrawings(drawings()));
}
BENCHMARK(BM_WriteDrawings)->Unit(benchmark::kMicrosecond);

void BM_ReadDrawings(benchmark::State& state) {
  // Written once before timing. The `bytes` counter reports the length of the text being read.
  const std::string text = writeDrawings(drawings());
  for (auto _ : state) benchmark::DoNotOptimize(readDrawings(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadDrawings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pv

int main(int argc, char** argv) { return pv::bench::runBenchmarks(argc, argv); }
