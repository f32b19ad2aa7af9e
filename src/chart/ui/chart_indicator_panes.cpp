// The panes below the prices: each pane indicator with its range, reference levels, band,
// grid and legend.
#include "chart/chart_doc.h"
#include "chart/chart_format.h"
#include "chart/indicator_results.h"
#include "chart/ui/chart_paint_kit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv {
namespace {

// Maps a column of the indicator's result to the colour slot it is drawn in.
struct PaneLine {
  int line;  // index in the result
  int slot;  // colour slot
};

struct PaneLook {
  std::vector<PaneLine> lines;
  bool fixed = false;
  double low = 0, high = 1;
  bool symmetric = false;
  bool volume = false;
  bool histogram = false;  // MACD
  bool grid = true;
  std::vector<double> levels;
  int bandSlot = -1;  // fill between the first and last level
};

// Indicators not listed get no lines and a fitted range. RSI takes its outer levels from the
// parameters; with limits of 30 and 70 the levels are 30, 50 and 70, and the band fills between 30
// and 70.
PaneLook paneLook(IndicatorId id, const IndicatorParams& params) {
  PaneLook s;
  // Marks the range as fixed, so paneRange uses it without fitting or padding.
  const auto fixed = [&s](double low, double high) {
    s.fixed = true;
    s.low = low;
    s.high = high;
  };
  switch (id) {
    case IndicatorId::rsi:
      s.lines = {{0, 0}};
      fixed(0, 100);
      s.levels = {static_cast<double>(params.get(IntParam::rsiLower)), 50,
                  static_cast<double>(params.get(IntParam::rsiUpper))};
      s.bandSlot = 1;
      break;
    case IndicatorId::macd:
      s.lines = {{0, 0}, {1, 1}};
      s.symmetric = true;
      s.histogram = true;
      s.grid = false;
      s.levels = {0};
      break;
    case IndicatorId::stochFast:
    case IndicatorId::stochSlow:
    case IndicatorId::stochRsi:
      s.lines = {{0, 0}, {1, 1}};
      fixed(0, 100);
      s.levels = {20, 50, 80};
      s.bandSlot = 0;
      break;
    case IndicatorId::atr: s.lines = {{0, 0}}; break;
    case IndicatorId::willR:
      s.lines = {{0, 0}};
      fixed(-100, 0);
      s.levels = {-80, -50, -20};
      s.bandSlot = 0;
      break;
    case IndicatorId::adx: s.lines = {{1, 1}, {2, 2}, {0, 0}}; break;
    case IndicatorId::obv:
    case IndicatorId::accDist:
      s.lines = {{0, 0}};
      s.volume = true;
      break;
    case IndicatorId::cci:
      s.lines = {{0, 0}};
      s.grid = false;
      s.levels = {-100, 0, 100};
      s.bandSlot = 0;
      break;
    case IndicatorId::mfi:
      s.lines = {{0, 0}};
      fixed(0, 100);
      s.levels = {20, 50, 80};
      s.bandSlot = 0;
      break;
    case IndicatorId::roc:
    case IndicatorId::mom:
      s.lines = {{0, 0}};
      s.levels = {0};
      break;
    case IndicatorId::cmf:
      s.lines = {{0, 0}};
      s.symmetric = true;
      s.levels = {0};
      break;
    case IndicatorId::aroon:
      s.lines = {{0, 0}, {1, 1}};
      fixed(0, 100);
      s.levels = {30, 70};
      break;
    default: break;
  }
  return s;
}

// Fits the range to the visible bars of every listed line, plus the histogram, skipping NaN.
// Levels widen the range only when a value was found, so a pane whose values are all missing shows
// 0..1 instead of just its levels.
void paneRange(const PaneLook& look, const IndicatorResult& r, const ChartLayout& layout, PaneRegion& pane) {
  if (look.fixed) {
    pane.min = look.low;
    pane.max = look.high;
    return;
  }
  double low = std::numeric_limits<double>::infinity(), high = -low;
  const auto take = [&](double v) {
    if (!std::isnan(v)) low = std::min(low, v), high = std::max(high, v);
  };
  const std::size_t end = layout.first + layout.count;
  for (const PaneLine& line : look.lines)
    for (std::size_t i = layout.first; i < end; ++i) take(r.lines[static_cast<std::size_t>(line.line)][i]);
  if (look.histogram)
    for (std::size_t i = layout.first; i < end; ++i) take(r.lines[2][i]);
  if (low <= high)
    for (double level : look.levels) take(level);
  // Still infinite at both ends when nothing was taken; the test is negated so that case falls to
  // 0..1.
  if (!(low <= high)) low = 0, high = 1;
  // A flat range is opened by one unit each way: values all 5 give 4..6.
  if (high - low < 1e-12) low -= 1, high += 1;
  // Makes the range symmetric about zero: -0.3..0.5 becomes -0.5..0.5.
  if (look.symmetric) {
    const double m = std::max(std::fabs(low), std::fabs(high));
    low = -m;
    high = m;
  }
  // Pads each end by 8% of the span: 0..10 becomes -0.8..10.8.
  const double widen = (high - low) * 0.08;
  pane.min = low - widen;
  pane.max = high + widen;
}

// Draws bars from the zero line, 60% of a slot wide and at least 1 px. A bar is strong (alpha 200)
// when it moved away from zero since the previous bar: positive and higher, or negative and not
// higher. Otherwise it is faint (alpha 90).
void paintHistogram(QPainter& p, const PaintKit& kit, const Column& values, const ChartLayout& layout,
                    const PaneRegion& pane) {
  const double width = std::max(1.0, 0.6 * layout.slotWidth);
  const double zero = pane.y(0);
  double previous = std::numeric_limits<double>::quiet_NaN();
  // Starts below any real column, so the first bar is always painted.
  long column = std::numeric_limits<long>::min();
  for (std::size_t i = layout.first; i < layout.first + layout.count; ++i) {
    const double v = values[i];
    const bool growing = !std::isnan(previous) && !std::isnan(v) && (v >= 0 ? v > previous : v <= previous);
    // Updated before the NaN skip, so the bar after a missing value is drawn faint.
    previous = i > 0 ? values[i] : previous;
    if (std::isnan(v)) continue;
    const double x = layout.barCentre(i);
    // With dense slots several bars share a pixel column; only the first bar in each column is
    // painted.
    if (layout.slotWidth < kDenseSlotWidth && static_cast<long>(x) == column) continue;
    column = static_cast<long>(x);
    const double y = pane.y(v);
    const double top = std::min(y, zero);
    // The 0.5 px minimum keeps a zero bar visible as a hairline.
    const double height = std::max(0.5, std::fabs(y - zero));
    p.fillRect(QRectF(x - width / 2, top, width, height),
               toQColor(kit.colors[v >= 0 ? kColorUp : kColorDown], growing ? 200 : 90));
  }
}

}  // namespace

// Paints nothing when there is no result or its bar count differs from the series'. Writes the
// pane's range and volume format, which pane.y and paneValueText later use. Then it paints the
// clipped band and levels, the labels, the ticks and grid of fitted panes, and last the clipped
// histogram and lines, so the lines lie on top.
void paintIndicatorPane(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                        IndicatorId id, PaneRegion& pane) {
  const IndicatorResult* r = scene.indicators->result(id);
  if (!r || scene.indicators->barCount() != scene.doc->series()->bars.size()) return;
  const PaneLook look = paneLook(id, scene.doc->settings().params);
  pane.volumeFormat = look.volume;
  paneRange(look, *r, layout, pane);
  const double left = layout.plot.left(), right = layout.plot.right();
  // Levels can lie outside a pane whose values are all missing; nothing leaves the pane.
  p.save();
  p.setClipRect(QRectF(QPointF(left, pane.top), QPointF(right, pane.bottom)));
  // A band needs at least two levels and spans the first to the last, at alpha 18.
  if (look.bandSlot >= 0 && look.levels.size() > 1) {
    const double a = pane.y(look.levels.front()), b = pane.y(look.levels.back());
    p.fillRect(QRectF(QPointF(left, std::min(a, b)), QPointF(right, std::max(a, b))), kit.slot(id, look.bandSlot, 18));
  }
  for (double level : look.levels) {
    p.setPen(QPen(kit.paneReference, 1, Qt::DashLine));
    p.drawLine(QPointF(left, pane.y(level)), QPointF(right, pane.y(level)));
  }
  p.restore();
  std::vector<double> labels;
  double labelled = -1e9;
  // Labels are skipped outside the pane or within 11 px of the last label kept: in a 30 px pane
  // over 0..100, levels 20, 50 and 80 lie 9 px apart, so 50 is dropped and 80, 18 px from 20,
  // stays.
  for (double level : look.levels) {
    const double y = pane.y(level);
    // In a low pane the levels' labels would print over each other; the lines stay.
    if (y < pane.top || y > pane.bottom || std::fabs(y - labelled) < 11) continue;
    labels.push_back(level);
    labelled = y;
  }
  // MACD and CCI draw no grid lines, but their axis still needs a scale beside the zero line.
  if (!look.fixed) {
    // Asks for one tick per 30 px of pane height, at least two; a 100 px pane asks for 3.
    const AxisTicks ticks =
        valueTicks(pane, std::max(2, static_cast<int>((pane.bottom - pane.top) / 30)), 6, look.levels);
    if (look.grid) paintGridLines(p, kit, layout, pane, ticks.lines);
    labels.insert(labels.end(), ticks.labels.begin(), ticks.labels.end());
  }
  paintAxisLabels(p, kit, layout, pane, labels);
  p.save();
  p.setClipRect(QRectF(QPointF(left, pane.top), QPointF(right, pane.bottom)));
  if (look.histogram) paintHistogram(p, kit, r->lines[2], layout, pane);
  // One buffer is reused by every line's drawing.
  std::vector<LinePoint> scratch;
  for (const PaneLine& line : look.lines) {
    p.setPen(QPen(kit.slot(id, line.slot), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawSeriesLine(p, r->lines[static_cast<std::size_t>(line.line)], layout, pane, scratch);
  }
  p.restore();
}

// Shows the indicator's label, then each listed line's value at `bar` in its slot colour, then the
// histogram value in the up or down colour. Draws nothing when `bar` is past the result's bars.
void paintPaneLegend(QPainter& p, const PaintKit& kit, const ChartScene& scene, const PaneRegion& pane,
                     const ChartLayout& layout, std::size_t bar) {
  const auto id = static_cast<IndicatorId>(pane.indicator);
  const IndicatorResult* r = scene.indicators->result(id);
  if (!r || scene.indicators->barCount() <= bar) return;
  const PaneLook look = paneLook(id, scene.doc->settings().params);
  struct Entry {
    QString text;
    QColor color;
    double gap;
  };
  std::vector<Entry> entries = {{qtext(indicatorLegendLabel(id, scene.doc->settings().params)), kit.text, 10}};
  for (const PaneLine& line : look.lines)
    entries.push_back(
        {paneValueText(pane, r->lines[static_cast<std::size_t>(line.line)][bar]), kit.slot(id, line.slot), 8});
  if (look.histogram) {
    const double v = r->lines[2][bar];
    entries.push_back({paneValueText(pane, v), v >= 0 ? kit.up : kit.down, 8});
  }
  const double left = layout.plot.left() + 4;
  // The legend row is centred on y, 11 px below the pane's top, and the backing is centred on the
  // same line.
  const double y = pane.top + 3 + 8;
  double width = 0;
  for (const Entry& entry : entries) width += textWidth(kit.small, entry.text) + entry.gap;
  // The lines run under the legend; a backing in the pane's colour keeps the values readable.
  const double height = QFontMetricsF(kit.small).height();
  p.setPen(Qt::NoPen);
  QColor backing = kit.background;
  backing.setAlpha(215);
  p.setBrush(backing);
  // The last gap is taken off so the backing ends at the last text, then 3 px is added on each
  // side.
  p.drawRoundedRect(QRectF(left - 3, y - height / 2 - 1, width - entries.back().gap + 6, height + 2), 3, 3);
  p.setBrush(Qt::NoBrush);
  p.setFont(kit.small);
  double x = left;
  for (const Entry& entry : entries) {
    p.setPen(entry.color);
    drawTextAt(p, x, y, entry.text);
    x += textWidth(kit.small, entry.text) + entry.gap;
  }
}

}  // namespace pv
