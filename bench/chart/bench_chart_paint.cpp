// Painting the chart into an off-screen image as the panel does: a crosshair move over the
// cached static picture, a full repaint of a long series, and the per-move work for two series
// lengths with the same visible window. Run with QT_QPA_PLATFORM=offscreen (set here otherwise).
#include "benchmark_main.h"
#include "chart/chart_defaults.h"
#include "chart/chart_doc.h"
#include "chart/chart_loader.h"
#include "chart/indicator_results.h"
#include "chart/ui/chart_painter.h"
#include "random_walk_bars.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace pv {
namespace {

constexpr QSize kPanelSize(1400, 900);

std::uint64_t bits(std::initializer_list<IndicatorId> ids) {
  std::uint64_t mask = 0;
  for (IndicatorId id : ids) mask |= indicatorBit(id);
  return mask;
}

// A chart document showing `bars` daily bars with the given indicators, the last `visible` in view.
struct PaintedChart {
  PaintedChart(std::size_t bars, std::size_t visible, std::uint64_t indicators) : doc([] { return std::int64_t{0}; }) {
    auto series = std::make_shared<QuoteSeries>(test::randomWalkBars(bars));
    series->symbol = "BENCH";
    series->last = series->bars.back().close;
    series->prevClose = series->bars[series->bars.size() - 2].close;
    ChartDefaults defaults;
    defaults.pendingSymbol = "BENCH";
    doc.OnNewDocument(defaults);
    ChartSettings settings = doc.settings();
    settings.indicators = indicators;
    doc.ApplySettings(settings);
    ChartResult result;
    result.symbol = "BENCH";
    result.interval = doc.settings().interval;
    result.range = doc.settings().range;
    result.hasData = true;
    result.series = series;
    doc.receive(result);
    results.computeIndicators(series, indicators, doc.settings().params);
    scene.doc = &doc;
    scene.indicators = &results;
    scene.window = {bars - visible, visible, true};
    picture = QImage(kPanelSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    ChartPainter().paintStatic(painter, QSizeF(kPanelSize), scene, 1.0, false, layout);
  }

  CChartDoc doc;
  IndicatorResults results;
  ChartScene scene;
  ChartLayout layout;
  QImage picture;
};

const std::uint64_t kFiveIndicators =
    bits({IndicatorId::volume, IndicatorId::sma1, IndicatorId::bollinger, IndicatorId::rsi, IndicatorId::macd});
const std::uint64_t kTenPanes = bits({IndicatorId::volume, IndicatorId::rsi, IndicatorId::macd, IndicatorId::stochFast,
                                      IndicatorId::atr, IndicatorId::willR, IndicatorId::adx, IndicatorId::obv,
                                      IndicatorId::cci, IndicatorId::mfi, IndicatorId::aroon});

// One mouse move: the cached picture copied to the window, the crosshair, legends and data box over it.
void crosshairMoves(benchmark::State& state, std::size_t bars, std::size_t visible) {
  PaintedChart chart(bars, visible, kFiveIndicators);
  QImage window(kPanelSize, QImage::Format_ARGB32_Premultiplied);
  const ChartPainter painter;
  ChartHover hover;
  std::size_t step = 0;
  for (auto _ : state) {
    hover.bar = static_cast<int>(chart.layout.first + step % chart.layout.count);
    hover.mouse = QPointF(chart.layout.barCentre(static_cast<std::size_t>(hover.bar)),
                          chart.layout.pricePane.top() + static_cast<double>(step % 300));
    QPainter p(&window);
    p.drawImage(0, 0, chart.picture);
    painter.paintHover(p, chart.scene, chart.layout, hover, 1.0, false);
    p.end();
    benchmark::DoNotOptimize(window.constBits());
    ++step;
  }
}

void BM_CrosshairMove(benchmark::State& state) { crosshairMoves(state, 2000, 250); }
void BM_CrosshairMoveSeriesLength(benchmark::State& state) {
  crosshairMoves(state, static_cast<std::size_t>(state.range(0)), 250);
}
void BM_CrosshairMoveVisibleBars(benchmark::State& state) {
  crosshairMoves(state, 20000, static_cast<std::size_t>(state.range(0)));
}

// A full repaint of the static picture; the indicators are already computed, as after a zoom.
void BM_FullRepaint(benchmark::State& state) {
  const auto bars = static_cast<std::size_t>(state.range(0));
  PaintedChart chart(bars, bars, kTenPanes);
  QImage image(kPanelSize, QImage::Format_ARGB32_Premultiplied);
  const ChartPainter painter;
  ChartLayout layout;
  for (auto _ : state) {
    QPainter p(&image);
    painter.paintStatic(p, QSizeF(kPanelSize), chart.scene, 1.0, false, layout);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

}  // namespace
}  // namespace pv

BENCHMARK(pv::BM_CrosshairMove)->Unit(benchmark::kMillisecond);
BENCHMARK(pv::BM_CrosshairMoveSeriesLength)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(pv::BM_CrosshairMoveVisibleBars)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(pv::BM_FullRepaint)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  return pv::bench::runBenchmarks(argc, argv);
}
