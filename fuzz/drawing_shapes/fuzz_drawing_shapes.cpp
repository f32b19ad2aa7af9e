// Stored drawings of any shape on the screen: building their shapes, handles and hits on a linear
// and a log axis, and dragging each of their handles and bodies, never crashes, and a drag never
// leaves a price that could not be stored again.
#include "drawings/drawing_drag.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_shapes.h"
#include "drawings/drawing_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const std::vector<pv::Bar>& bars() {
  static const std::vector<pv::Bar> all = [] {
    std::vector<pv::Bar> b;
    for (int i = 0; i < 40; ++i) {
      const double close = 50 + i % 7;
      b.push_back({1'700'000'000 + i * 86400 + (i > 20 ? 2 * 86400 : 0), close, close + 2, close - 2, close + 1, 0, 0});
    }
    return b;
  }();
  return all;
}

pv::DrawingPlot plot(bool log) {
  pv::DrawingPlot p;
  p.right = 600, p.bottom = 300;
  p.slotWidth = 15;
  p.bars = bars();
  p.intervalSeconds = 86400;
  p.low = log ? std::log(20.0) : 20, p.high = log ? std::log(100.0) : 100;
  p.log = log;
  return p;
}

pv::LabelSize measure(const std::string& text, pv::LabelFont) { return {6.0 * static_cast<double>(text.size()), 14}; }

void drag(pv::DrawingList& list, const pv::DrawingHit& hit, pv::PlotPoint from, const pv::DrawingPlot& p) {
  pv::DrawingDrag d;
  d.begin(list.drawings()[static_cast<size_t>(hit.drawing)], hit, from.x, from.y);
  d.dragTo(from.x + 37, from.y - 23, p, true);
  for (const pv::ChartPoint& point : d.current().points)
    if (!std::isfinite(point.price)) std::abort();
  if (!std::isfinite(d.current().value1)) std::abort();
  d.end(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<pv::Drawing> drawings = pv::readDrawings({reinterpret_cast<const char*>(data), size});
  if (drawings.size() > 8) return 0;  // each one is enough, and dragging them all is slow
  pv::DrawingTexts texts;
  texts.price = [](double price) { return std::to_string(price); };
  for (const bool log : {false, true}) {
    const pv::DrawingPlot p = plot(log);
    pv::DrawingList list;
    list.reset(drawings);
    for (size_t i = 0; i < drawings.size(); ++i) {
      const pv::DrawingShapes shapes = pv::drawingShapes(drawings[i], p, texts);
      for (const pv::ShapeStroke& stroke : shapes.strokes)
        if (!stroke.points.empty())
          pv::hitTest(drawings, static_cast<int>(i), stroke.points[0].x, 150, p, texts, measure);
      for (const pv::DrawingHandle& h : pv::drawingHandles(list.drawings()[i], p))
        drag(list, {static_cast<int>(i), h.kind, h.point}, h.at, p);
      drag(list, {static_cast<int>(i), pv::kBody, 0}, {300, 150}, p);
    }
  }
  return 0;
}
