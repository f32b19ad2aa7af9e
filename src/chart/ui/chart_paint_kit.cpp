/*
 * Turns the chart's colour table and font sizes into Qt fonts and colours, and holds the line and
 * value-axis helpers that every pane uses. A PaintKit is built from ChartColors for each paint and
 * is read by all the drawing functions. Values become pixels through PaneRegion::y, which maps a
 * value, or its logarithm on a log pane, into the pane's vertical span. PaneRegion::value inverts
 * that mapping for the crosshair. A value grid runs valueTicks to pick the round values, then
 * paintGridLines draws the lines and paintAxisLabels draws the labels.
 */
#include "chart/ui/chart_paint_kit.h"

#include "chart/chart_format.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace pv {

QFont chartFont(double pixels, bool bold) {
#ifdef Q_OS_WIN
  // "sans-serif" names no face on Windows: without Segoe UI the program's own face stands in.
  QFont font = QFontDatabase::hasFamily(QStringLiteral("Segoe UI")) ? QFont(QStringLiteral("Segoe UI"))
                                                                    : QGuiApplication::font();
#else
  // Static, so the family is looked up on the first call only, and every later call reuses it.
  static const QString family =
      QFontDatabase::hasFamily(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI") : QStringLiteral("sans-serif");
  QFont font(family);
#endif
  // The size is rounded to whole pixels and kept at least 1, so 13.5 gives 14 and 0.3 gives 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

// Red is taken from bits 16–23, green from bits 8–15 and blue from bits 0–7; higher bits are
// ignored. For example, 0x3366CC gives 0x33, 0x66 and 0xCC.
QColor toQColor(Rgb color, int alpha) {
  return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>(color & 0xFF), alpha);
}

// Each channel is blended and rounded on its own, and the result is always opaque. With share 0.6,
// a channel of 200 in a and 50 in b gives 120 + 20 = 140.
QColor mixColors(Rgb a, double share, Rgb b) {
  const auto channel = [&](int shift) {
    return static_cast<int>(std::lround(share * ((a >> shift) & 0xFF) + (1 - share) * ((b >> shift) & 0xFF)));
  };
  return QColor(channel(16), channel(8), channel(0));
}

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Keeps a reference to c, so the ChartColors must outlive the kit. The derived shades lean toward
// the text colour by their share: secondary is 60% text over the background, while selectedFill is
// only 14% and stays close to the background.
PaintKit::PaintKit(const ChartColors& c)
    : colors(c),
      lastPrice(chartFont(15, true)),
      regular(chartFont(13.5, false)),
      bold(chartFont(13.5, true)),
      small(chartFont(12.5, false)),
      smallBold(chartFont(12.5, true)),
      axis(chartFont(11, false)),
      background(toQColor(c[kColorBackground])),
      grid(toQColor(c[kColorGrid])),
      text(toQColor(c[kColorText])),
      crosshair(toQColor(c[kColorCrosshair])),
      up(toQColor(c[kColorUp])),
      down(toQColor(c[kColorDown])),
      line(toQColor(c[kColorLine])),
      secondary(mixColors(c[kColorText], 0.6, c[kColorBackground])),
      separator(mixColors(c[kColorGrid], 0.85, c[kColorText])),
      frame(mixColors(c[kColorGrid], 0.8, c[kColorText])),
      reference(mixColors(c[kColorText], 0.45, c[kColorBackground])),
      paneReference(mixColors(c[kColorText], 0.35, c[kColorBackground])),
      selectedFill(mixColors(c[kColorText], 0.14, c[kColorBackground])) {}

namespace {

// Dense points come in pixel columns (several points share an x). Each column is drawn as one
// pixel-aligned line from its lowest to its highest value, joined to the column before, and all
// of them in one call: stroking the zigzag would cost the pen's joins at every bar, and a fill per
// column hands tall ones to the raster engine's worker threads.
void fillColumnBands(QPainter& painter, const std::vector<LinePoint>& points, const PaneRegion& pane) {
  // The pen width is rounded to whole pixels, at least 1, because the columns are drawn without
  // antialiasing.
  const double width = std::max(1.0, std::round(painter.pen().widthF()));
  QVector<QLineF> columns;
  double previous = std::numeric_limits<double>::quiet_NaN();  // the last y of the column before
  for (std::size_t i = 0; i < points.size();) {
    const double x = points[i].x;
    // top and bottom start at the previous column's last y, so each band reaches back and joins
    // the line before it. A NaN start means there is no join.
    double top = previous, bottom = previous, last = std::numeric_limits<double>::quiet_NaN();
    // Consumes one run of equal x. The points must come grouped by x: a repeated x that is not
    // adjacent starts a separate column.
    for (; i < points.size() && points[i].x == x; ++i) {
      const double v = points[i].v;
      // A gap drops everything gathered so far in this column, including the join. Values after
      // the gap in the same column start the band afresh.
      if (std::isnan(v) || (pane.log && v <= 0)) {
        top = bottom = last = std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      const double y = pane.y(v);
      top = std::isnan(top) ? y : std::min(top, y);
      bottom = std::isnan(bottom) ? y : std::max(bottom, y);
      last = y;
    }
    // If the column ended on a gap, last is NaN and the next column does not join back to this
    // one.
    previous = last;
    if (std::isnan(top)) continue;
    // A band shorter than the pen is widened around its middle, so a flat stretch still shows. For
    // example, top and bottom 100 with width 2 draws from 99 to 101.
    const double middle = (top + bottom) / 2, half = std::max(bottom - top, width) / 2;
    // An odd width is centred on a half pixel so that it covers whole pixels. With width 1 and x
    // 12.7, the line is drawn at 12.5 and fills pixel column 12.
    const double at = std::floor(x) + (static_cast<int>(width) % 2 ? 0.5 : 0.0);
    columns << QLineF(at, std::round(middle - half), at, std::round(middle + half));
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A flat cap ends each line exactly at its rounded ends, and the caller's pen colour is kept.
  painter.setPen(QPen(painter.pen().color(), width, Qt::SolidLine, Qt::FlatCap));
  painter.drawLines(columns);
  painter.restore();
}

}  // namespace

void drawLine(QPainter& painter, const std::vector<LinePoint>& points, const PaneRegion& pane, bool dense) {
  if (dense) {
    fillColumnBands(painter, points, pane);
    return;
  }
  QPolygonF run;
  run.reserve(static_cast<qsizetype>(points.size()));
  const auto flush = [&] {
    // A run of a single point is not drawn, so one value isolated between two gaps leaves no mark.
    if (run.size() > 1) painter.drawPolyline(run);
    run.clear();
  };
  for (const LinePoint& p : points) {
    if (std::isnan(p.v) || (pane.log && p.v <= 0)) {
      flush();
      continue;
    }
    run << QPointF(p.x, pane.y(p.v));
  }
  flush();
}

void drawSeriesLine(QPainter& painter, std::span<const double> values, const ChartLayout& layout,
                    const PaneRegion& pane, std::vector<LinePoint>& scratch) {
  // scratch is reused across calls and is refilled by columnLine for the visible window before
  // drawing.
  columnLine(values, layout.first, layout.count, layout.plot.left(), layout.slotWidth, scratch);
  drawLine(painter, scratch, pane, layout.slotWidth < kDenseSlotWidth);
}

void drawTextAt(QPainter& painter, double x, double y, const QString& text) {
  const QFontMetricsF metrics(painter.font());
  // Sets the baseline at y + (ascent − descent) / 2, which centres the glyph box on y. For ascent
  // 10 and descent 3, the baseline is at y + 3.5 and the box spans y − 6.5 to y + 6.5.
  painter.drawText(QPointF(x, y + (metrics.ascent() - metrics.descent()) / 2), text);
}

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

QString paneValueText(const PaneRegion& pane, double value) {
  // The checks run in order: percent panes first, then the price pane (indicator < 0), then volume
  // or indicator formatting.
  if (pane.percent) return QString::asprintf("%+.2f%%", value);
  if (pane.indicator < 0) return qtext(priceText(value));
  return qtext(pane.volumeFormat ? signedVolumeText(value) : indicatorValueText(value));
}

AxisTicks valueTicks(const PaneRegion& pane, int ticks, double inset, const std::vector<double>& avoid) {
  // On a log pane, min and max hold logarithms, so they are turned back into values before picking
  // ticks.
  const double low = pane.log ? std::exp(pane.min) : pane.min;
  const double high = pane.log ? std::exp(pane.max) : pane.max;
  AxisTicks result;
  for (double v : niceTicks(low, high, ticks)) {
    if (pane.log && v <= 0) continue;
    const double y = pane.y(v);
    // A tick is dropped if it lies within inset of the top. At the bottom, the margin is inset on
    // the price pane and only 2 px on indicator panes.
    if (y < pane.top + inset || y > pane.bottom - (pane.indicator < 0 ? inset : 2)) continue;
    result.lines.push_back(v);
    // A tick near an avoided level still gets its grid line and loses only its label.
    if (std::none_of(avoid.begin(), avoid.end(), [&](double level) { return std::fabs(pane.y(level) - y) < 10; }))
      result.labels.push_back(v);
  }
  return result;
}

void paintGridLines(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                    const std::vector<double>& values) {
  painter.setPen(QPen(kit.grid, 1));
  for (double v : values)
    painter.drawLine(QPointF(layout.plot.left(), pane.y(v)), QPointF(layout.plot.right(), pane.y(v)));
}

void paintAxisLabels(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                     std::vector<double> values) {
  // The values are sorted on the parameter copy, so texts from axisLabels stay index-aligned with
  // them.
  std::sort(values.begin(), values.end());
  const AxisFormat format = pane.indicator < 0 ? AxisFormat::price
                            : pane.volumeFormat ? AxisFormat::volume
                                                : AxisFormat::indicator;
  const std::vector<std::string> texts = axisLabels(values, format);
  painter.setFont(kit.axis);
  painter.setPen(kit.secondary);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Percent panes format their own labels and ignore texts.
    const QString label = pane.percent ? QString::asprintf("%+.1f%%", values[i]) : qtext(texts[i]);
    drawTextAt(painter, layout.plot.right() + 6, pane.y(values[i]), label);
  }
}

void paintValueGrid(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                    int ticks, double inset, const std::vector<double>& avoid) {
  const AxisTicks axis = valueTicks(pane, ticks, inset, avoid);
  paintGridLines(painter, kit, layout, pane, axis.lines);
  paintAxisLabels(painter, kit, layout, pane, axis.labels);
}

double PaneRegion::y(double v) const {
  const double t = log ? std::log(v) : v;
  // min sits at bottom and max at top. For example, with min 0, max 100, top 0 and bottom 200, the
  // value 25 maps to y 150.
  return bottom - (t - min) / (max - min) * (bottom - top);
}

double PaneRegion::value(double at) const {
  // The inverse of y: at 150 in the example above, it returns 25, or the exponential of the result
  // on a log pane.
  const double t = min + (bottom - at) / (bottom - top) * (max - min);
  return log ? std::exp(t) : t;
}

int ChartLayout::hitAt(QPointF point) const {
  // When regions overlap, the one added first wins; -1 means no hit.
  for (std::size_t i = 0; i < hits.size(); ++i)
    if (hits[i].rect.contains(point)) return static_cast<int>(i);
  return -1;
}

}  // namespace pv
