// The price pane: its scale and grid, the bars in every style, volume, overlays, markers,
// comparison lines and its legend.
#include "accounting/trades_for_symbol.h"
#include "chart/chart_doc.h"
#include "chart/chart_format.h"
#include "chart/chart_tables.h"
#include "chart/indicator_results.h"
#include "model/series_offsets.h"
#include "chart/ui/chart_paint_kit.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace pv {
namespace {

// Marks a slot with no value: take, fillBetween and the line paths all skip NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr IndicatorId kLineOverlays[] = {IndicatorId::sma1, IndicatorId::sma2, IndicatorId::sma3, IndicatorId::ema1,
                                         IndicatorId::ema2, IndicatorId::wma,  IndicatorId::hma,  IndicatorId::vwap};
constexpr IndicatorId kBandOverlays[] = {IndicatorId::bollinger, IndicatorId::keltner, IndicatorId::donchian};
const QRgb kComparisonColors[7] = {0xFF1F2937, 0xFF2563EB, 0xFFE87814, 0xFF8E44AD, 0xFF0D9488, 0xFFDB2777, 0xFF65A30D};
// Both event colours go through readableOn against the background before use.
constexpr Rgb kDividendColor = 0x3478F6;
constexpr Rgb kSplitColor = 0x8E44AD;

QColor withAlpha(QColor color, int alpha) {
  color.setAlpha(alpha);
  return color;
}

// Returns a result only when indicators exist, the indicator is on and the results cover exactly
// as many bars as the series. Results computed for another series length are therefore never
// indexed by bar. scene.doc and its series must be non-null.
const IndicatorResult* overlay(const ChartScene& scene, IndicatorId id) {
  if (!scene.indicators || !scene.doc->settings().isOn(id)) return nullptr;
  const IndicatorResult* r = scene.indicators->result(id);
  return r && scene.indicators->barCount() == scene.doc->series()->bars.size() ? r : nullptr;
}

bool dailyOrLonger(const ChartScene& scene) { return !isIntradayInterval(scene.doc->settings().interval); }

// Days a bar spans, used to widen the event and trade day ranges: 5 for interval 6, 21 for months,
// 1 otherwise.
int barDays(int interval) { return interval == 6 ? 5 : interval == kMonthInterval ? 21 : 1; }

// The percentage lines of comparison mode: the main series first, then each comparison.
struct ComparisonLines {
  std::vector<std::vector<double>> lines;  // per line, one value per visible slot
};

// Each line is rebased to percent change from its first usable visible close; for example, closes
// 50, 55, 45 give 0, +10, -10. Comparison bars are matched to the main series' visible bar times
// with a forward-only index. This needs both series sorted by time, and it keeps the work linear.
ComparisonLines comparisonLines(const ChartScene& scene, const ChartLayout& layout) {
  const QuoteSeries& main = *scene.doc->series();
  const bool byDay = dailyOrLonger(scene);
  ComparisonLines result;
  const auto toPercent = [](std::vector<double>& closes) {
    // The base is the first value that is neither NaN nor zero, so the division never uses zero. A
    // line without one becomes all NaN.
    const auto base = std::find_if(closes.begin(), closes.end(), [](double v) { return !std::isnan(v) && v != 0; });
    const double first = base == closes.end() ? kNaN : *base;
    for (double& v : closes) v = std::isnan(first) ? kNaN : (v / first - 1) * 100;
  };
  std::vector<double> own;
  for (std::size_t i = layout.first; i < layout.first + layout.count; ++i) own.push_back(main.bars[i].close);
  toPercent(own);
  result.lines.push_back(std::move(own));
  for (const ChartComparison& c : scene.doc->comparisons()) {
    std::vector<double> closes(layout.count, kNaN);
    if (c.series && !c.series->bars.empty()) {
      const std::vector<Bar>& bars = c.series->bars;
      std::size_t j = 0;
      for (std::size_t k = 0; k < layout.count; ++k) {
        const std::int64_t t = main.bars[layout.first + k].time;
        // On daily or longer intervals bars match by exchange day, so bars of the same day match
        // even if their times differ. Intraday they match by raw time.
        const auto notLater = [&](std::size_t at) {
          return byDay ? exchangeDay(*c.series, bars[at].time) <= exchangeDay(main, t) : bars[at].time <= t;
        };
        while (j < bars.size() && notLater(j)) ++j;
        // Takes the last comparison bar not later than this slot, carrying it over gaps. Slots
        // before the comparison's first bar stay NaN.
        if (j > 0) closes[k] = bars[j - 1].close;
      }
    }
    toPercent(closes);
    result.lines.push_back(std::move(closes));
  }
  return result;
}

// The price axis' ends from the visible values.
void priceScale(const ChartScene& scene, const ChartLayout& layout, const ComparisonLines* comparison,
                PaneRegion& pane) {
  // Starts inverted, so low > high afterwards means nothing was taken.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  const auto take = [&](double v) {
    if (std::isnan(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  };
  const std::size_t end = layout.first + layout.count;
  // In comparison mode the scale spans only the percentage lines.
  if (comparison) {
    for (const auto& line : comparison->lines)
      for (double v : line) take(v);
  } else {
    const std::vector<Bar>& bars = scene.doc->series()->bars;
    const int style = scene.doc->settings().style;
    // Close-based styles scale to the closes alone, so wicks that are not drawn don't widen the
    // axis.
    const bool closes = style == kStyleLine || style == kStyleArea || style == kStyleBaseline;
    for (std::size_t i = layout.first; i < end; ++i) {
      if (closes)
        take(bars[i].close);
      else
        take(bars[i].low), take(bars[i].high);
    }
    const auto takeLine = [&](const IndicatorResult* r, std::size_t line) {
      if (!r || line >= r->lines.size()) return;
      for (std::size_t i = layout.first; i < end; ++i) take(r->lines[line][i]);
    };
    for (IndicatorId id : kLineOverlays) takeLine(overlay(scene, id), 0);
    for (IndicatorId id : kBandOverlays) takeLine(overlay(scene, id), 1), takeLine(overlay(scene, id), 2);
    takeLine(overlay(scene, IndicatorId::psar), 0);
    takeLine(overlay(scene, IndicatorId::superTrend), 0);
    if (const IndicatorResult* cloud = overlay(scene, IndicatorId::ichimoku)) {
      takeLine(cloud, 0);
      takeLine(cloud, 1);
      // A negative shift is treated as zero.
      const auto shift = static_cast<std::size_t>(std::max(cloud->shift, 0));
      for (std::size_t i = layout.first; i < end + shift; ++i) {
        if (i + shift < bars.size()) take(bars[i + shift].close);
        if (i >= shift && i - shift < bars.size()) take(cloud->lines[2][i - shift]), take(cloud->lines[3][i - shift]);
      }
    }
  }
  // All values NaN: fall back to a 0 to 1 range.
  if (!(low <= high)) low = 0, high = 1;
  // A flat range is padded by 1% of its magnitude plus 0.01; for example, all values 100 give
  // 98.99 to 101.01.
  if (high - low < 1e-9) {
    const double pad = std::fabs(high) * 0.01 + 0.01;
    low -= pad;
    high += pad;
  }
  // Log scale only when it is on, not comparing and every value is positive. The ends are then
  // stored as natural logarithms, as PaneRegion expects.
  pane.log = scene.doc->settings().logScale && !comparison && low > 0;
  pane.percent = comparison != nullptr;
  if (pane.log) low = std::log(low), high = std::log(high);
  // Adds a 7% margin at each end; for example, 100 to 200 becomes 93 to 207.
  const double widen = (high - low) * 0.07;
  pane.min = low - widen;
  pane.max = high + widen;
}

void paintComparisonLines(QPainter& p, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                          const ComparisonLines& lines, std::vector<LinePoint>& scratch) {
  // Drawn from the last line to the first, so the main series lies on top.
  for (std::size_t k = lines.lines.size(); k-- > 0;) {
    const QColor color = k == 0 ? kit.text : QColor::fromRgba(kComparisonColors[k % 7]);
    p.setPen(QPen(color, k == 0 ? 2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    columnLine(lines.lines[k], 0, layout.count, layout.plot.left(), layout.slotWidth, scratch);
    drawLine(p, scratch, pane, layout.slotWidth < kDenseSlotWidth);
  }
}

// Covers every bar of the series, not just the visible ones; columnLine picks the window by first
// and count.
std::vector<double> visibleCloses(const QuoteSeries& s) {
  std::vector<double> closes(s.bars.size());
  for (std::size_t i = 0; i < s.bars.size(); ++i) closes[i] = s.bars[i].close;
  return closes;
}

// The style degrades with slot width: candles narrower than 3.5 px become bars, and bars narrower
// than 1.5 px become a line. A 3 px slot turns candles into bars but not into a line.
void paintBars(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
               const PaneRegion& pane, std::vector<LinePoint>& scratch) {
  const QuoteSeries& s = *scene.doc->series();
  const double w = layout.slotWidth;
  int style = scene.doc->settings().style;
  if ((style == kStyleCandles || style == kStyleHollowCandles) && w < 3.5) style = kStyleBars;
  if (style == kStyleBars && w < 1.5) style = kStyleLine;
  const std::size_t end = layout.first + layout.count;
  if (style == kStyleBars || style == kStyleCandles || style == kStyleHollowCandles) {
    // The tick is at least 1.5 px; the body is whole pixels and at least 1 px.
    const double tick = std::max(1.5, 0.35 * w);
    const double body = std::max(1.0, std::floor(0.65 * w));
    for (std::size_t i = layout.first; i < end; ++i) {
      const Bar& b = s.bars[i];
      const double x = layout.barCentre(i);
      const bool hollowStyle = style == kStyleHollowCandles;
      // Hollow candles are coloured by change from the previous close (the open for bar 0), and
      // are hollow only when close > open. The other styles compare close with open.
      const double reference = hollowStyle ? (i > 0 ? s.bars[i - 1].close : b.open) : b.open;
      const QColor color = b.close >= reference ? kit.up : kit.down;
      const double yo = pane.y(b.open), yc = pane.y(b.close), yh = pane.y(b.high), yl = pane.y(b.low);
      if (style == kStyleBars) {
        p.setPen(QPen(color, 1));
        p.drawLine(QPointF(x, yh), QPointF(x, yl));
        p.drawLine(QPointF(x - tick, yo), QPointF(x, yo));
        p.drawLine(QPointF(x, yc), QPointF(x + tick, yc));
        continue;
      }
      const double top = std::min(yo, yc);
      // At least 1 px high, so a bar with open equal to close still shows.
      const double height = std::max(1.0, std::fabs(yo - yc));
      const QRectF rect(x - body / 2, top, body, height);
      const bool hollow = hollowStyle && b.close > b.open;
      p.setPen(QPen(color, 1));
      if (hollow) {
        p.drawLine(QPointF(x, yh), QPointF(x, top));
        p.drawLine(QPointF(x, top + height), QPointF(x, yl));
        // The background fill hides anything painted beneath. The outline is inset half a pixel so
        // the 1 px pen stays inside the body.
        p.fillRect(rect, kit.background);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
      } else {
        p.drawLine(QPointF(x, yh), QPointF(x, yl));
        p.fillRect(rect, color);
      }
    }
    return;
  }
  // The path skips NaN closes and serves only the area fills; the stroke goes through drawLine on
  // the same points.
  const std::vector<double> closes = visibleCloses(s);
  columnLine(closes, layout.first, layout.count, layout.plot.left(), w, scratch);
  const QPen linePen(kit.line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPainterPath path;
  bool open = false;
  for (const LinePoint& pt : scratch) {
    if (std::isnan(pt.v)) continue;
    const QPointF at(pt.x, pane.y(pt.v));
    if (open)
      path.lineTo(at);
    else
      path.moveTo(at);
    open = true;
  }
  const bool dense = w < kDenseSlotWidth;
  const auto strokeCloses = [&](const QPen& pen) {
    p.setPen(pen);
    drawLine(p, scratch, pane, dense);
  };
  // Line style, or no points, needs only the stroke.
  if (style == kStyleLine || scratch.empty()) {
    strokeCloses(linePen);
    return;
  }
  const double firstX = scratch.front().x, lastX = scratch.back().x;
  // Area style closes the path down to the pane bottom and fades it from top to bottom.
  if (style == kStyleArea) {
    QPainterPath area = path;
    area.lineTo(lastX, pane.bottom);
    area.lineTo(firstX, pane.bottom);
    area.closeSubpath();
    QLinearGradient gradient(0, pane.top, 0, pane.bottom);
    gradient.setColorAt(0, withAlpha(kit.line, 110));
    gradient.setColorAt(1, withAlpha(kit.line, 8));
    p.fillPath(area, gradient);
    strokeCloses(linePen);
    return;
  }
  // Baseline style uses the first visible close as reference. The part above it is drawn in the up
  // colour and the part below in the down colour. Each half is clipped to its side, with its fill
  // strongest farthest from the baseline.
  const double base = pane.y(s.bars[layout.first].close);
  QPainterPath area = path;
  area.lineTo(lastX, base);
  area.lineTo(firstX, base);
  area.closeSubpath();
  const struct {
    QRectF clip;
    QColor color;
    double from, to;
    bool above;
  } halves[] = {
      {QRectF(QPointF(layout.plot.left(), pane.top), QPointF(layout.plot.right(), base)), kit.up, pane.top, base, true},
      {QRectF(QPointF(layout.plot.left(), base), QPointF(layout.plot.right(), pane.bottom)), kit.down, base,
       pane.bottom, false}};
  for (const auto& half : halves) {
    // Saving and restoring keeps each half's clip from narrowing the next.
    p.save();
    p.setClipRect(half.clip, Qt::IntersectClip);
    QLinearGradient gradient(0, half.from, 0, half.to);
    gradient.setColorAt(0, withAlpha(half.color, half.above ? 70 : 8));
    gradient.setColorAt(1, withAlpha(half.color, half.above ? 8 : 70));
    p.fillPath(area, gradient);
    strokeCloses(QPen(half.color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
  }
  p.setPen(QPen(kit.reference, 1, Qt::DotLine));
  p.drawLine(QPointF(layout.plot.left(), base), QPointF(layout.plot.right(), base));
}

// Volume bars fill the bottom 20% of the pane, scaled to the largest visible volume. In a 400 px
// pane the area is 80 px, and half the largest volume draws 40 px. Nothing is drawn when every
// visible volume is zero.
void paintVolume(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                 const PaneRegion& pane, std::vector<LinePoint>& scratch) {
  const QuoteSeries& s = *scene.doc->series();
  const std::size_t end = layout.first + layout.count;
  double largest = 0;
  for (std::size_t i = layout.first; i < end; ++i) largest = std::max(largest, static_cast<double>(s.bars[i].volume));
  if (largest <= 0) return;
  const double area = (pane.bottom - pane.top) * 0.2;
  const double width = std::max(1.0, 0.75 * layout.slotWidth);
  const QColor upColor = kit.slot(IndicatorId::volume, 0, 110), downColor = kit.slot(IndicatorId::volume, 1, 110);
  // Dense bars share a pixel column; the column shows its largest volume.
  long column = std::numeric_limits<long>::min();
  double columnHeight = 0;
  bool columnUp = true;
  double columnX = 0;
  const bool dense = layout.slotWidth < kDenseSlotWidth;
  // Dense columns are one-pixel lines, drawn together per colour: a fill per column would hand
  // each tall bar to the raster engine's worker threads and wait for them.
  QVector<QLineF> upLines, downLines;
  const auto flush = [&] {
    // Columns under half a pixel are not drawn.
    if (columnHeight < 0.5) return;
    if (dense) {
      // Floor plus 0.5 centres the 1 px line on a pixel while antialiasing is off.
      const double x = std::floor(columnX) + 0.5;
      (columnUp ? upLines : downLines) << QLineF(x, pane.bottom - columnHeight, x, pane.bottom);
    } else {
      p.fillRect(QRectF(columnX - width / 2, pane.bottom - columnHeight, width, columnHeight),
                 columnUp ? upColor : downColor);
    }
    columnHeight = 0;
  };
  p.save();
  if (dense) p.setRenderHint(QPainter::Antialiasing, false);
  for (std::size_t i = layout.first; i < end; ++i) {
    const Bar& b = s.bars[i];
    const double x = layout.barCentre(i);
    // Columns are pixel positions when dense and bar indexes otherwise, so wide bars are each
    // flushed on their own.
    const auto pixel = dense ? static_cast<long>(x) : static_cast<long>(i);
    if (pixel != column) {
      flush();
      column = pixel;
      columnX = x;
    }
    const double height = static_cast<double>(b.volume) / largest * area;
    // The tallest bar in a column sets both height and colour. The colour compares close with the
    // previous close, or with the open for bar 0.
    if (height > columnHeight) {
      columnHeight = height;
      columnUp = b.close >= (i > 0 ? s.bars[i - 1].close : b.open);
    }
  }
  flush();
  p.setPen(QPen(upColor, 1));
  p.drawLines(upLines);
  p.setPen(QPen(downColor, 1));
  p.drawLines(downLines);
  p.restore();
  const IndicatorResult* average = overlay(scene, IndicatorId::volume);
  // The volume average is drawn only when volMa is positive. It uses a small pane over the same
  // area, so 0 to `largest` matches the bars.
  if (!average || average->lines.empty() || scene.doc->settings().params.get(IntParam::volMa) <= 0) return;
  PaneRegion volumePane;
  volumePane.top = pane.bottom - area;
  volumePane.bottom = pane.bottom;
  volumePane.min = 0;
  volumePane.max = largest;
  p.setPen(QPen(kit.reference, 1.2));
  drawSeriesLine(p, average->lines[0], layout, volumePane, scratch);
}

// Fills between two lines over the visible slotCount, one polygon per unbroken run.
template <class Upper, class Lower, class Colour>
void fillBetween(QPainter& p, const ChartLayout& layout, std::size_t slotCount, Upper upper, Lower lower, Colour colour,
                 const PaneRegion& pane) {
  // Each polygon joins the upper points forward and the lower points in reverse. NaN in either
  // line ends the run. Dense slots keep only the first slot of each pixel column.
  QPolygonF top, bottom;
  QColor runColour;
  const auto flush = [&] {
    if (top.size() > 1) {
      QPolygonF polygon = top;
      for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) polygon << *it;
      p.setPen(Qt::NoPen);
      p.setBrush(runColour);
      p.drawPolygon(polygon);
    }
    top.clear();
    bottom.clear();
  };
  long column = std::numeric_limits<long>::min();
  for (std::size_t k = 0; k < slotCount; ++k) {
    const std::size_t i = layout.first + k;
    const double a = upper(i), b = lower(i);
    if (std::isnan(a) || std::isnan(b)) {
      flush();
      continue;
    }
    const double x = layout.plot.left() + (static_cast<double>(k) + 0.5) * layout.slotWidth;
    const auto pixel = static_cast<long>(x);
    if (layout.slotWidth < kDenseSlotWidth && pixel == column) continue;
    column = pixel;
    const QColor c = colour(a, b);
    // On a colour change the finished run is flushed, and the new one starts at the last points,
    // so neighbouring runs meet without a gap.
    if (!top.isEmpty() && c != runColour) {
      const QPointF lastTop = top.back(), lastBottom = bottom.back();
      flush();
      top << lastTop;
      bottom << lastBottom;
    }
    runColour = c;
    top << QPointF(x, pane.y(a));
    bottom << QPointF(x, pane.y(b));
  }
  flush();
}

// Layers, bottom to top: band fills and lines, the cloud, line overlays, parabolic dots, the
// two-sided trend line and pivot levels.
void paintOverlays(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                   const PaneRegion& pane, std::vector<LinePoint>& scratch) {
  for (IndicatorId id : kBandOverlays) {
    const IndicatorResult* r = overlay(scene, id);
    if (!r) continue;
    const QColor fill = kit.slot(id, 1, 22);
    fillBetween(
        p, layout, layout.count, [r](std::size_t i) { return r->lines[1][i]; },
        [r](std::size_t i) { return r->lines[2][i]; }, [fill](double, double) { return fill; }, pane);
    p.setPen(QPen(kit.slot(id, 0, 200), 1));
    for (const Column& line : r->lines) drawSeriesLine(p, line, layout, pane, scratch);
  }
  if (const IndicatorResult* cloud = overlay(scene, IndicatorId::ichimoku)) {
    const auto shift = static_cast<std::size_t>(std::max(cloud->shift, 0));
    const std::size_t bars = scene.doc->series()->bars.size();
    // Slots that fit the plot width. This can exceed layout.count, so the projected cloud reaches
    // past the last bar; an 800 px plot with 8 px slots gives 100 slots.
    const std::size_t slotCount = static_cast<std::size_t>(std::lround(layout.plot.width() / layout.slotWidth));
    const auto shifted = [&](std::size_t line) {
      // Returns the value from `shift` bars earlier, or NaN before the series start or past its
      // end.
      return [&, line](std::size_t i) { return i >= shift && i - shift < bars ? cloud->lines[line][i - shift] : kNaN; };
    };
    const QColor upFill = withAlpha(kit.up, 38), downFill = withAlpha(kit.down, 38);
    fillBetween(
        p, layout, slotCount, shifted(2), shifted(3), [&](double a, double b) { return a >= b ? upFill : downFill; },
        pane);
    // Sized to first + slotCount so drawSeriesLine can index by absolute bar over the widened
    // layout.
    std::vector<double> spanA(layout.first + slotCount, kNaN), spanB(layout.first + slotCount, kNaN),
        lagging(layout.first + slotCount, kNaN);
    for (std::size_t i = layout.first; i < layout.first + slotCount; ++i) {
      spanA[i] = shifted(2)(i);
      spanB[i] = shifted(3)(i);
      if (i + shift < bars) lagging[i] = scene.doc->series()->bars[i + shift].close;
    }
    // A copy whose count is slotCount, so the spans and lagging line run into the projected slots.
    ChartLayout wide = layout;
    wide.count = slotCount;
    p.setPen(QPen(withAlpha(kit.up, 150), 1));
    drawSeriesLine(p, spanA, wide, pane, scratch);
    p.setPen(QPen(withAlpha(kit.down, 150), 1));
    drawSeriesLine(p, spanB, wide, pane, scratch);
    p.setPen(QPen(kit.slot(IndicatorId::ichimoku, 2), 1.2));
    drawSeriesLine(p, lagging, wide, pane, scratch);
    p.setPen(QPen(kit.slot(IndicatorId::ichimoku, 0), 1.4));
    drawSeriesLine(p, cloud->lines[0], layout, pane, scratch);
    p.setPen(QPen(kit.slot(IndicatorId::ichimoku, 1), 1.4));
    drawSeriesLine(p, cloud->lines[1], layout, pane, scratch);
  }
  for (IndicatorId id : kLineOverlays) {
    if (const IndicatorResult* r = overlay(scene, id)) {
      p.setPen(QPen(kit.slot(id, 0), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      drawSeriesLine(p, r->lines[0], layout, pane, scratch);
    }
  }
  const std::size_t end = layout.first + layout.count;
  if (const IndicatorResult* sar = overlay(scene, IndicatorId::psar)) {
    // Radius is 0.2 of a slot, clamped to 1.2 to 2.5 px; only one dot is drawn per pixel column.
    const double radius = std::max(1.2, std::min(2.5, 0.2 * layout.slotWidth));
    long column = std::numeric_limits<long>::min();
    p.setPen(Qt::NoPen);
    for (std::size_t i = layout.first; i < end; ++i) {
      const double v = sar->lines[0][i];
      const double x = layout.barCentre(i);
      if (std::isnan(v) || static_cast<long>(x) == column) continue;
      column = static_cast<long>(x);
      p.setBrush(kit.slot(IndicatorId::psar, sar->lines[1][i] > 0 ? 0 : 1));
      p.drawEllipse(QPointF(x, pane.y(v)), radius, radius);
    }
  }
  if (const IndicatorResult* trend = overlay(scene, IndicatorId::superTrend)) {
    for (int side = 0; side < 2; ++side) {
      std::vector<double> stretch(end, kNaN);
      for (std::size_t i = layout.first; i < end; ++i)
        if ((trend->lines[1][i] > 0) == (side == 0)) stretch[i] = trend->lines[0][i];
      p.setPen(QPen(kit.slot(IndicatorId::superTrend, side), 1.6));
      drawSeriesLine(p, stretch, layout, pane, scratch);
    }
  }
  if (const IndicatorResult* pivots = overlay(scene, IndicatorId::pivots)) {
    // Levels 0 to 4 are P and R1 to R4 and use colour slot 1...
    static const char* const names[9] = {"P", "R1", "R2", "R3", "R4", "S1", "S2", "S3", "S4"};
    std::size_t runStart = layout.first;
    p.setFont(kit.axis);
    // Slots with the same P value form one run drawn as flat lines. The loop runs to `end`
    // inclusive so the last run is flushed. Labels appear only on runs wider than 36 px.
    for (std::size_t i = layout.first; i <= end; ++i) {
      // Two NaNs count as equal here, since NaN never compares equal.
      const bool same = i < end && (pivots->lines[0][i] == pivots->lines[0][runStart] ||
                                    (std::isnan(pivots->lines[0][i]) && std::isnan(pivots->lines[0][runStart])));
      if (same) continue;
      const double x0 = layout.barCentre(runStart) - layout.slotWidth / 2;
      const double x1 = layout.barCentre(i - 1) + layout.slotWidth / 2;
      for (std::size_t level = 0; level < 9; ++level) {
        const double v = pivots->lines[level][runStart];
        if (std::isnan(v)) continue;
        const int slot = level >= 5 ? 1 : 0;
        p.setPen(QPen(kit.slot(IndicatorId::pivots, slot, level == 0 ? 230 : 170), level == 0 ? 1.3 : 1));
        p.drawLine(QPointF(x0, pane.y(v)), QPointF(x1, pane.y(v)));
        if (x1 - x0 > 36) {
          p.setPen(kit.slot(IndicatorId::pivots, slot));
          p.drawText(QPointF(x0 + 2, pane.y(v) - 3), QString::fromLatin1(names[level]));
        }
      }
      runStart = i;
    }
  }
}

// The visible bar an event of day `day` belongs to, or -1.
long eventBar(const QuoteSeries& s, const ChartLayout& layout, std::int64_t day, int lengthDays) {
  // upper_bound finds the first visible bar of a later day; the bar before it holds the event.
  // Events before the first visible bar give -1. At the window's first or last bar, an event more
  // than 7 × lengthDays past that bar's day is dropped. A daily event 10 days after the last
  // visible bar therefore gives -1.
  const std::size_t end = layout.first + layout.count;
  const auto it =
      std::upper_bound(s.bars.begin() + static_cast<long>(layout.first), s.bars.begin() + static_cast<long>(end), day,
                       [&s](std::int64_t d, const Bar& b) { return d < exchangeDay(s, b.time); });
  if (it == s.bars.begin() + static_cast<long>(layout.first)) return -1;
  const auto bar = static_cast<std::size_t>(it - s.bars.begin()) - 1;
  if ((bar == layout.first || bar == end - 1) && day > exchangeDay(s, s.bars[bar].time) + 7 * lengthDays) return -1;
  return static_cast<long>(bar);
}

void paintEvents(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                 const PaneRegion& pane) {
  const QuoteSeries& s = *scene.doc->series();
  const int length = barDays(scene.doc->settings().interval);
  p.setFont(kit.axis);
  const auto marker = [&](std::int64_t date, Rgb stored, const QString& letter) {
    const QColor color = toQColor(readableOn(stored, kit.colors[kColorBackground]));
    const long bar = eventBar(s, layout, exchangeDay(s, date), length);
    if (bar < 0) return;
    // The marker sits 10 px above the pane bottom, with a radius of 7 px.
    const QPointF centre(layout.barCentre(static_cast<std::size_t>(bar)), pane.bottom - 10);
    p.setPen(QPen(color, 1.2));
    p.setBrush(withAlpha(kit.background, 235));
    p.drawEllipse(centre, 7, 7);
    p.setPen(color);
    p.drawText(QRectF(centre.x() - 7, centre.y() - 7, 14, 14), Qt::AlignCenter, letter);
  };
  for (const DividendEvent& d : s.dividends) marker(d.date, kDividendColor, QStringLiteral("D"));
  for (const SplitEvent& split : s.splits) marker(split.date, kSplitColor, QStringLiteral("S"));
}

void paintTrades(QPainter& p, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout, const PaneRegion& pane,
                 bool printing) {
  const QuoteSeries& s = *scene.doc->series();
  const std::size_t end = layout.first + layout.count;
  const std::int64_t firstDay = exchangeDay(s, s.bars[layout.first].time);
  // The range ends one bar span past the last visible bar's day, so trades inside that bar's span
  // are kept.
  const std::int64_t lastDay = exchangeDay(s, s.bars[end - 1].time) + barDays(scene.doc->settings().interval);
  struct Marks {
    QStringList buys, sells;
    bool buy = false, sell = false;
  };
  // Trades are grouped per bar and per side, so each bar gets at most one buy and one sell arrow,
  // whose tip joins all their labels.
  std::map<std::size_t, Marks> byBar;
  for (const TradeMark& t : *scene.trades) {
    if (t.day < firstDay || t.day > lastDay) continue;
    const auto it = std::upper_bound(s.bars.begin() + static_cast<long>(layout.first),
                                     s.bars.begin() + static_cast<long>(end), static_cast<std::int64_t>(t.day),
                                     [&s](std::int64_t d, const Bar& b) { return d < exchangeDay(s, b.time); });
    if (it == s.bars.begin() + static_cast<long>(layout.first)) continue;
    Marks& marks = byBar[static_cast<std::size_t>(it - s.bars.begin()) - 1];
    (t.buy ? marks.buys : marks.sells) << qtext(t.label);
    (t.buy ? marks.buy : marks.sell) = true;
  }
  // The arrow size is 0.9 of a slot, clamped to 9 to 16 px; a 12 px slot gives 10.8.
  const double a = std::max(9.0, std::min(16.0, 0.9 * layout.slotWidth));
  for (const auto& [bar, marks] : byBar) {
    const double x = layout.barCentre(bar);
    for (int side = 0; side < 2; ++side) {
      const bool buy = side == 0;
      if (buy ? !marks.buy : !marks.sell) continue;
      // A buy's tip sits 4 px below the low, pointing up; a sell's tip sits 4 px above the high,
      // pointing down.
      const double tip = buy ? pane.y(s.bars[bar].low) + 4 : pane.y(s.bars[bar].high) - 4;
      const double dir = buy ? 1 : -1;  // the arrow body lies below a buy's tip
      const double head = 0.62 * a, shaft = 0.42 * a, length = 1.45 * a;
      QPolygonF arrow;
      arrow << QPointF(x, tip) << QPointF(x + a / 2, tip + dir * head) << QPointF(x + shaft / 2, tip + dir * head)
            << QPointF(x + shaft / 2, tip + dir * length) << QPointF(x - shaft / 2, tip + dir * length)
            << QPointF(x - shaft / 2, tip + dir * head) << QPointF(x - a / 2, tip + dir * head);
      p.setPen(QPen(kit.background, 1));
      p.setBrush(buy ? kit.up : kit.down);
      p.drawPolygon(arrow);
      const QString labels = (buy ? marks.buys : marks.sells).join(QLatin1Char('\n'));
      // Tip regions are added only on screen and only for non-blank labels, padded around the
      // arrow.
      if (!printing && !labels.trimmed().isEmpty())
        layout.tradeTips.push_back({arrow.boundingRect().adjusted(-2, -2, 3, 3), labels});
    }
  }
}

void paintLastPrice(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                    const PaneRegion& pane) {
  const QuoteSeries& s = *scene.doc->series();
  if (std::isnan(s.last) || (pane.log && s.last <= 0)) return;
  const double y = pane.y(s.last);
  // The negated test also rejects a NaN y.
  if (!(y >= pane.top && y <= pane.bottom)) return;
  // Up colour when at or above the previous close, or when there is no positive previous close.
  const QColor color = s.last - s.prevClose >= 0 || s.prevClose <= 0 ? kit.up : kit.down;
  p.setPen(QPen(color, 1, Qt::DotLine));
  p.drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
  const QString text = qtext(priceText(s.last));
  // The box sits right of the plot over the axis, 18 px high and centred on the line.
  const QRectF box(layout.plot.right() + 1, y - 9, textWidth(kit.smallBold, text) + 10, 18);
  p.fillRect(box, color);
  p.setFont(kit.smallBold);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

// Order matters: scale, grid, then everything clipped to the pane. Comparison mode draws only its
// lines. Otherwise volume goes under the bars, then overlays, events and trades. The last price is
// drawn after the clip is restored, because its box lies outside the plot.
void paintPricePane(QPainter& p, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout, PaneRegion& pane,
                    bool printing) {
  const bool comparing = !scene.doc->comparisons().empty();
  ComparisonLines lines;
  if (comparing) lines = comparisonLines(scene, layout);
  priceScale(scene, layout, comparing ? &lines : nullptr, pane);
  const double paneHeight = pane.bottom - pane.top;
  const double last = scene.doc->series()->last;
  std::vector<double> avoid;
  if (!comparing && !std::isnan(last) && (!pane.log || last > 0)) avoid.push_back(last);
  // One grid line per 48 px, at least 2: a 300 px pane gets 6. The grid labels avoid the last
  // price.
  paintValueGrid(p, kit, layout, pane, std::max(2, static_cast<int>(paneHeight / 48)), 4, avoid);
  std::vector<LinePoint> scratch;
  p.save();
  p.setClipRect(QRectF(QPointF(layout.plot.left(), pane.top), QPointF(layout.plot.right(), pane.bottom)));
  if (comparing) {
    paintComparisonLines(p, kit, layout, pane, lines, scratch);
    p.restore();
    return;
  }
  if (scene.doc->settings().isOn(IndicatorId::volume)) paintVolume(p, kit, scene, layout, pane, scratch);
  paintBars(p, kit, scene, layout, pane, scratch);
  paintOverlays(p, kit, scene, layout, pane, scratch);
  if (scene.doc->settings().events && dailyOrLonger(scene)) paintEvents(p, kit, scene, layout, pane);
  if (scene.showTrades && scene.trades && dailyOrLonger(scene)) paintTrades(p, kit, scene, layout, pane, printing);
  p.restore();
  paintLastPrice(p, kit, scene, layout, pane);
}

void paintPriceLegend(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                      std::size_t bar) {
  // The legend belongs to the price pane, which must be layout.panes' first entry; `bar` must be
  // visible.
  const PaneRegion& pane = layout.panes.front();
  double x = layout.plot.left() + 10;
  double y = pane.top + 10;
  p.setFont(kit.small);
  const auto entry = [&](const QString& text, const QColor& color) {
    // A legend wider than the plot continues on the next line rather than under the axis.
    const double width = textWidth(kit.small, text);
    // Wraps only when not already at a line's start, so an entry wider than the plot is still
    // drawn once.
    if (x + width > layout.plot.right() - 4 && x > layout.plot.left() + 10) {
      x = layout.plot.left() + 10;
      y += 16;
    }
    p.setPen(color);
    drawTextAt(p, x, y, text);
    x += width + 14;
  };
  if (!scene.doc->comparisons().empty()) {
    const ComparisonLines lines = comparisonLines(scene, layout);
    const std::size_t k = bar - layout.first;
    const auto swatch = [&](const QColor& color, const QString& text) {
      if (x + 14 + textWidth(kit.small, text) > layout.plot.right() - 4 && x > layout.plot.left() + 10) {
        x = layout.plot.left() + 10;
        y += 16;
      }
      p.fillRect(QRectF(x, y - 2, 10, 4), color);
      x += 14;
      entry(text, color);
    };
    for (std::size_t line = 0; line < lines.lines.size(); ++line) {
      const QColor color = line == 0 ? kit.text : QColor::fromRgba(kComparisonColors[line % 7]);
      const ChartComparison* c = line == 0 ? nullptr : &scene.doc->comparisons()[line - 1];
      const QString symbol = qtext(c ? c->symbol : scene.doc->symbol());
      // A comparison without a series shows "loading" until it reports an error, then "n/a".
      if (c && !c->series)
        swatch(color, symbol + (c->error.empty() ? QStringLiteral(" (loading)") : QStringLiteral(" (n/a)")));
      else if (std::isnan(lines.lines[line][k]))
        swatch(color, symbol);
      else
        swatch(color, symbol + QString::asprintf(" %+.2f%%", lines.lines[line][k]));
    }
    return;
  }
  const ChartSettings& settings = scene.doc->settings();
  const auto label = [&](IndicatorId id) { return qtext(indicatorLegendLabel(id, settings.params)); };
  const auto value = [](double v) { return qtext(priceText(v)); };
  if (settings.isOn(IndicatorId::volume))
    entry(QStringLiteral("Vol ") + qtext(volumeText(static_cast<double>(scene.doc->series()->bars[bar].volume))),
          kit.secondary);
  for (std::size_t i = 1; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    // Pane indicators are drawn elsewhere; the rest list in id order.
    const IndicatorResult* r = isPaneIndicator(id) ? nullptr : overlay(scene, id);
    if (!r) continue;
    switch (id) {
      case IndicatorId::bollinger:
      case IndicatorId::keltner:
      case IndicatorId::donchian:
        entry(label(id) + QStringLiteral("  ") + value(r->lines[1][bar]) + QLatin1Char(' ') + value(r->lines[0][bar]) +
                  QLatin1Char(' ') + value(r->lines[2][bar]),
              kit.slot(id, 0));
        break;
      case IndicatorId::ichimoku:
        entry(label(id) + QStringLiteral("  ") + value(r->lines[0][bar]) + QLatin1Char(' ') + value(r->lines[1][bar]),
              kit.slot(id, 0));
        break;
      case IndicatorId::psar:
      case IndicatorId::superTrend:
        entry(label(id) + QStringLiteral("  ") + value(r->lines[0][bar]), kit.slot(id, r->lines[1][bar] > 0 ? 0 : 1));
        break;
      case IndicatorId::pivots: {
        static const char* const periods[5] = {"Auto", "Day", "Week", "Month", "Year"};
        static const char* const types[3] = {"Classic", "Fibonacci", "Camarilla"};
        const int type = settings.params.get(IntParam::pivotType);
        // An out-of-range pivot type prints "?".
        entry(QStringLiteral("Pivots %1, %2  P ")
                      .arg(QString::fromLatin1(type >= 0 && type < 3 ? types[type] : "?"),
                           QString::fromLatin1(periods[static_cast<int>(scene.indicators->pivotPeriod())])) +
                  value(r->lines[0][bar]),
              kit.slot(id, 0));
        break;
      }
      default: entry(label(id) + QStringLiteral("  ") + value(r->lines[0][bar]), kit.slot(id, 0));
    }
  }
}

}  // namespace pv
