/*
 * Draws the performance chart widget. setData stores points and names, clears the hover and
 * schedules a repaint. Every paint goes through paintChart: it fills the background, builds a Plot
 * with margins fitted to the widest value label and the font height, then draws the value grid,
 * the date labels at a stride, the zero line in percent mode, the clipped series and, when asked,
 * the hover read-out. Sizes are given at 96 dpi and multiplied by dpi / 96, so screen and printer
 * share the code. mouseMoveEvent rebuilds the Plot to find the nearest point and repaints only
 * when that changes.
 */
#include "reports/ui/perf_chart.h"

#include "model/number_format.h"
#include "platform/qt_text.h"
#include "reports/perf_chart_math.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

const QColor kMainLine(30, 111, 217);
const QColor kReturnSecond(240, 138, 36);
const QColor kValueSecond(138, 143, 152);
// One palette per theme. positive and negative colour signed values in percent mode and the gain
// line of the read-out.
struct ChartColours {
  QColor background, text, grid, zero, marker, boxFill, boxBorder, positive, negative;
};

ChartColours coloursFor(bool dark) {
  if (dark)
    return {QColor(27, 29, 33),   QColor(200, 205, 214), QColor(48, 52, 60),
            QColor(96, 102, 112), QColor(120, 126, 138), QColor(38, 42, 49),
            QColor(70, 76, 88),   QColor(61, 203, 122),  QColor(255, 107, 94)};
  return {Qt::white, QColor(64, 68, 76),    QColor(232, 234, 238), QColor(176, 180, 188), QColor(144, 148, 156),
          Qt::white, QColor(200, 204, 212), QColor(14, 138, 62),   QColor(217, 45, 32)};
}

// Values within 1e-9 of zero take the plain text colour, so a return of 0 reads as neither a gain
// nor a loss.
QColor signColour(double value, const ChartColours& colours) {
  if (value > 1e-9) return colours.positive;
  return value < -1e-9 ? colours.negative : colours.text;
}

}  // namespace

// Holds the pixel bounds of the data area inside area. x and y map a point index and a value to
// pixels through perfPointX and perfValueY over these bounds. drawable is false when either side
// is 19 pixels or less, and then paintChart draws nothing but the background.
struct CPerfChart::Plot {
  QRect area;
  int left = 0, right = 0, top = 0, bottom = 0;
  PerfAxis axis;
  bool drawable = false;
  int x(std::size_t i, std::size_t n) const { return perfPointX(i, n, left, right); }
  int y(double v) const { return perfValueY(v, axis, top, bottom); }
};

CPerfChart::CPerfChart(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  // Mouse tracking delivers moves without a pressed button, which the hover read-out needs.
  setMouseTracking(true);
  setMinimumSize(320, 200);
}

void CPerfChart::setData(std::vector<PerfChartPoint> points, bool percentMode, const QString& mainName,
                         const QString& secondName, const QString& message) {
  m_points = std::move(points);
  m_percent = percentMode;
  m_mainName = mainName;
  m_secondName = secondName;
  m_message = message;
  // The old hover index may not fit the new list, so it is cleared until the next mouse move sets
  // it again.
  m_hover.reset();
  update();
}

void CPerfChart::setDark(bool dark) {
  m_dark = dark;
  update();
}

CPerfChart::Plot CPerfChart::plotFor(const QRect& area, double scale, const QFontMetrics& metrics) const {
  Plot plot;
  plot.area = area;
  plot.axis = perfAxis(m_points, m_percent);
  // m is the 8-pixel margin at this scale; at 144 dpi the scale is 1.5 and m is 12.
  const double m = 8 * scale;
  int labelWidth = 0;
  // Walks the same grid values that paintChart labels, so the left margin fits the widest one. The
  // extra half step keeps the last value despite floating-point drift in v.
  for (double v = plot.axis.min; v <= plot.axis.max + plot.axis.step / 2; v += plot.axis.step)
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(toQt(perfAxisLabel(v, plot.axis.step, m_percent))));
  // left leaves room for the labels plus two margins. top leaves a margin, a text line for the
  // legend and another margin. bottom leaves room for the date labels.
  plot.left = area.left() + labelWidth + static_cast<int>(2 * m);
  plot.right = area.right() + 1 - static_cast<int>(2 * m);
  plot.top = area.top() + static_cast<int>(m + metrics.height() + m);
  plot.bottom = area.bottom() + 1 - static_cast<int>(m + metrics.height() + m / 2);
  // For example, an area at x 0 to 319 at 96 dpi with 40-pixel labels gives left 0 + 40 + 16 = 56
  // and right 320 - 16 = 304, so the plot is drawable.
  plot.drawable = plot.right - plot.left > 19 && plot.bottom - plot.top > 19;
  return plot;
}

void CPerfChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChart(painter, rect(), logicalDpiX(), true, m_dark);
}

void CPerfChart::paintChart(QPainter& painter, const QRect& area, double dpi, bool withHover, bool dark) const {
  // A dpi below 1 is taken as 1, so scale stays positive.
  const double scale = std::max(dpi, 1.0) / 96;
  const ChartColours colours = coloursFor(dark);
  // The painter state is saved here and restored on every return path, so the caller's pen, font
  // and clip come back unchanged.
  painter.save();
  painter.fillRect(area, colours.background);
  painter.setFont(font());
  painter.setPen(colours.text);
  // With no points, only the message is drawn, word-wrapped in the middle.
  if (m_points.empty()) {
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_message);
    painter.restore();
    return;
  }
  const Plot plot = plotFor(area, scale, painter.fontMetrics());
  if (!plot.drawable) {
    painter.restore();
    return;
  }
  drawLegend(painter, plot, scale, colours.text);
  const QFontMetrics metrics = painter.fontMetrics();
  // Grid lines are filled rectangles one pixel per 96-dpi pixel thick and at least 1, so 2 pixels
  // at 192 dpi.
  const int onePixel = std::max(1, static_cast<int>(std::lround(scale)));
  // Value grid and labels.
  for (double v = plot.axis.min; v <= plot.axis.max + plot.axis.step / 2; v += plot.axis.step) {
    const int y = plot.y(v);
    painter.fillRect(QRect(plot.left, y, plot.right - plot.left, onePixel), colours.grid);
    const QString label = toQt(perfAxisLabel(v, plot.axis.step, m_percent));
    painter.setPen(colours.text);
    // Each label is right-aligned in the strip from the area's left edge to 8 scaled pixels short
    // of the plot, centred on its grid line.
    painter.drawText(QRect(area.left(), y - metrics.height() / 2, plot.left - area.left() - static_cast<int>(8 * scale),
                           metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  // Date labels, roughly one per 110 pixels, none over its neighbour.
  const std::size_t n = m_points.size();
  const bool many = n >= 200;
  // labelRoom is how many labels fit at about 110 pixels each, and stride divides the n - 1 gaps
  // by it, rounding up. For example, n = 366 and a 550-pixel plot at 96 dpi give labelRoom 5 and
  // stride (365 + 4) / 5 = 73.
  const int labelRoom = std::max(1, static_cast<int>((plot.right - plot.left) / (110 * scale)));
  const std::size_t stride =
      std::max<std::size_t>(1, (n - 1 + static_cast<std::size_t>(labelRoom) - 1) / static_cast<std::size_t>(labelRoom));
  int lastRight = area.left() - 1;
  for (std::size_t i = 0; i < n; i += stride) {
    const QString label = toQt(perfDateLabel(m_points[i].day, many));
    const int width = metrics.horizontalAdvance(label);
    const int x = plot.x(i, n);
    // The label is centred on its point but clamped so it stays inside the area's width.
    const int textLeft = std::clamp(x - width / 2, area.left(), area.right() - width);
    // A label starting within 4 scaled pixels of the previous label's right edge is skipped along
    // with its grid line, so labels never overlap.
    if (textLeft <= lastRight + static_cast<int>(4 * scale)) continue;
    lastRight = textLeft + width;
    painter.fillRect(QRect(x, plot.top, onePixel, plot.bottom - plot.top), colours.grid);
    painter.setPen(colours.text);
    painter.drawText(QRect(textLeft, plot.bottom + static_cast<int>(4 * scale), width + 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, label);
  }
  // The inner save confines the clip and antialiasing to the zero line and series. The hover
  // marker is drawn after the restore, unclipped.
  painter.save();
  painter.setClipRect(QRect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top));
  painter.setRenderHint(QPainter::Antialiasing);
  if (m_percent) {
    // In percent mode a line at 0 marks where the return changes sign.
    painter.setPen(QPen(colours.zero, scale));
    painter.drawLine(QPointF(plot.left, plot.y(0)), QPointF(plot.right, plot.y(0)));
  }
  drawSeries(painter, plot, scale);
  painter.restore();
  // The hover index is used only while it is below the point count.
  if (withHover && m_hover && *m_hover < n) drawHover(painter, plot, scale, dark);
  painter.restore();
}

void CPerfChart::drawSeries(QPainter& painter, const Plot& plot, double scale) const {
  const std::size_t n = m_points.size();
  // A single point has no segment to stroke, so it is drawn as a dot of radius 3.
  if (n == 1) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMainLine);
    painter.drawEllipse(QPointF(plot.x(0, 1), plot.y(m_points[0].y1)), 3 * scale, 3 * scale);
    return;
  }
  QPainterPath main;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF at(plot.x(i, n), plot.y(m_points[i].y1));
    if (i == 0)
      main.moveTo(at);
    else
      main.lineTo(at);
  }
  // In value mode, the area under the main line down to the plot bottom is filled with a faint
  // tint, alpha 28 of 255.
  if (!m_percent) {
    QPainterPath under = main;
    under.lineTo(plot.x(n - 1, n), plot.bottom);
    under.lineTo(plot.x(0, n), plot.bottom);
    under.closeSubpath();
    QColor fill = kMainLine;
    fill.setAlpha(28);
    painter.fillPath(under, fill);
  }
  // The second series breaks where a point has no second value.
  QPainterPath second;
  bool drawing = false;
  for (std::size_t i = 0; i < n; ++i) {
    // drawing records whether the previous point had a second value. A gap resets it, so the next
    // point starts a new subpath with moveTo instead of joining across the gap.
    if (!m_points[i].hasY2) {
      drawing = false;
      continue;
    }
    const QPointF at(plot.x(i, n), plot.y(m_points[i].y2));
    if (drawing)
      second.lineTo(at);
    else
      second.moveTo(at);
    drawing = true;
  }
  QPen secondPen = m_percent ? QPen(kReturnSecond, 2 * scale) : QPen(kValueSecond, 1.5 * scale, Qt::DashLine);
  // The second series is stroked before the main line, so the main line stays on top where they
  // cross.
  painter.strokePath(second, secondPen);
  QPen mainPen(kMainLine, 2 * scale);
  mainPen.setJoinStyle(Qt::RoundJoin);
  mainPen.setCapStyle(Qt::RoundCap);
  painter.strokePath(main, mainPen);
}

// x advances past each entry: an 18-pixel line sample, a 6-pixel gap, the name, then 16 pixels
// before the next entry.
void CPerfChart::drawLegend(QPainter& painter, const Plot& plot, double scale, const QColor& ink) const {
  const QFontMetrics metrics = painter.fontMetrics();
  const int y = plot.area.top() + static_cast<int>(8 * scale) + metrics.height() / 2;
  int x = plot.area.left() + static_cast<int>(8 * scale);
  const auto entry = [&](const QPen& pen, const QString& name) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawLine(QPointF(x, y), QPointF(x + 18 * scale, y));
    x += static_cast<int>(18 * scale + 6 * scale);
    painter.setPen(ink);
    painter.drawText(QRect(x, y - metrics.height() / 2, metrics.horizontalAdvance(name) + 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    x += metrics.horizontalAdvance(name) + static_cast<int>(16 * scale);
  };
  entry(QPen(kMainLine, 2 * scale), m_mainName);
  // The second entry appears only if at least one point has a second value.
  const bool anySecond = std::any_of(m_points.begin(), m_points.end(), [](const PerfChartPoint& p) { return p.hasY2; });
  if (anySecond)
    entry(m_percent ? QPen(kReturnSecond, 2 * scale) : QPen(kValueSecond, 1 * scale, Qt::DashLine), m_secondName);
}

// Draws a vertical marker at the hovered point, dots of radius 4 on each series value there, and a
// box beside the marker with the date and values.
void CPerfChart::drawHover(QPainter& painter, const Plot& plot, double scale, bool dark) const {
  const ChartColours colours = coloursFor(dark);
  const std::size_t n = m_points.size(), i = *m_hover;
  const PerfChartPoint& p = m_points[i];
  const int x = plot.x(i, n);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colours.marker, scale));
  painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMainLine);
  painter.drawEllipse(QPointF(x, plot.y(p.y1)), 4 * scale, 4 * scale);
  if (p.hasY2) {
    painter.setBrush(m_percent ? kReturnSecond : kValueSecond);
    painter.drawEllipse(QPointF(x, plot.y(p.y2)), 4 * scale, 4 * scale);
  }
  // The read-out: the date in bold, then each series, and the gain in "Value".
  struct Line {
    QString text;
    QColor ink;
  };
  const auto valueText = [this](double v) { return toQt(m_percent ? formatSignedPercent(v) : formatMoney(v)); };
  const auto valueInk = [&](double v) { return m_percent ? signColour(v, colours) : colours.text; };
  // In value mode the gain line is the main value minus the second. For example, 12000 and 10000
  // give a gain of 2000, drawn in the positive colour.
  std::vector<Line> lines = {{m_mainName + QStringLiteral(": ") + valueText(p.y1), valueInk(p.y1)}};
  if (p.hasY2) lines.push_back({m_secondName + QStringLiteral(": ") + valueText(p.y2), valueInk(p.y2)});
  if (!m_percent && p.hasY2)
    lines.push_back(
        {QStringLiteral("Gain: ") + toQt(formatSignedMoney(p.y1 - p.y2)), signColour(p.y1 - p.y2, colours)});
  QFont bold = painter.font();
  bold.setBold(true);
  const QString date = toQt(formatDate(p.day));
  const QFontMetrics metrics = painter.fontMetrics();
  // The date is measured in the bold font it is drawn in and the other lines in the normal font,
  // so the box fits the widest of them.
  int width = QFontMetrics(bold, painter.device()).horizontalAdvance(date);
  for (const Line& line : lines) width = std::max(width, metrics.horizontalAdvance(line.text));
  const int pad = static_cast<int>(6 * scale);
  const int boxWidth = width + 2 * pad;
  // The box holds one line for the date plus one per read-out line, with padding above and below.
  const int boxHeight = static_cast<int>(lines.size() + 1) * metrics.height() + 2 * pad;
  int boxLeft = x + static_cast<int>(10 * scale);
  // The box sits 10 scaled pixels right of the marker, and moves to its left when it would cross
  // the plot's right edge.
  if (boxLeft + boxWidth > plot.right) boxLeft = x - static_cast<int>(10 * scale) - boxWidth;
  const QRect box(boxLeft, plot.top + pad, boxWidth, boxHeight);
  painter.setPen(QPen(colours.boxBorder, scale));
  painter.setBrush(colours.boxFill);
  painter.drawRect(box);
  int y = box.top() + pad;
  painter.setFont(bold);
  painter.setPen(colours.text);
  painter.drawText(QRect(box.left() + pad, y, width + 2, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, date);
  // font() is the widget font, which brings back the normal weight for the value lines.
  painter.setFont(font());
  for (const Line& line : lines) {
    y += metrics.height();
    painter.setPen(line.ink);
    painter.drawText(QRect(box.left() + pad, y, width + 2, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     line.text);
  }
}

void CPerfChart::mouseMoveEvent(QMouseEvent* event) {
  // The Plot is rebuilt from the widget's own rectangle and font, so hover positions match the
  // screen drawing.
  const Plot plot = plotFor(rect(), logicalDpiX() / 96.0, fontMetrics());
  const auto index = m_points.empty()
                         ? std::nullopt
                         : perfHoverIndex(event->position().toPoint().x(), m_points.size(), plot.left, plot.right);
  // Repaints only when the nearest point changes, not on every move.
  if (index != m_hover) {
    m_hover = index;
    update();
  }
}

void CPerfChart::leaveEvent(QEvent*) {
  // Leaving the widget removes the marker.
  m_hover.reset();
  update();
}

}  // namespace pv
