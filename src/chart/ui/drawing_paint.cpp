// Painting the drawings' shapes, the placing preview and the selected drawing's handles.
#include "chart/ui/chart_drawings.h"

#include "chart/chart_defaults.h"
#include "chart/chart_doc.h"

#include "drawings/drawing_hits.h"
#include "drawings/drawing_tools.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace pv {
namespace {

// Splits a packed 0xRRGGBB value into its three bytes and ignores any bits above the low 24. For
// example, 0x336699 gives red 51, green 102 and blue 153.
QColor rgbColor(std::uint32_t rgb, int alpha = 255) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF),
                alpha);
}

// The drawings' colours as painted: lighter on a dark background, as stored on a light one.
struct Inks {
  Rgb background;
  // Every drawing colour passes through readableOn against the same background, so fills, strokes,
  // arcs, labels and handles all get the same adjustment. Alpha passes through unchanged.
  QColor operator()(std::uint32_t rgb, int alpha = 255) const { return rgbColor(readableOn(rgb, background), alpha); }
};

QPointF qpoint(const PlotPoint& p) { return {p.x, p.y}; }

QPolygonF polygon(const std::vector<PlotPoint>& points) {
  QPolygonF result;
  result.reserve(static_cast<qsizetype>(points.size()));
  for (const PlotPoint& p : points) result.append(qpoint(p));
  return result;
}

// Turns an anchor into the starting edge of a span of the given length. For an anchor of 100 and a
// length of 40, a centred label starts at 80, an end-aligned one starts at 60, and any other
// alignment starts at 100.
double aligned(double anchor, double length, LabelAlign align) {
  switch (align) {
    case LabelAlign::kCentre: return anchor - length / 2;
    case LabelAlign::kEnd: return anchor - length;
    default: return anchor;
  }
}

void paintLabel(QPainter& p, const ShapeLabel& label, const DrawingFonts& fonts, const DrawingPlot& plot,
                const Inks& ink) {
  const QString text = QString::fromStdString(label.text);
  p.setFont(fonts[label.font]);
  // Measures the text's natural box in the label's font with no width limit, so both alignment and
  // clamping work from the real text size.
  const QRectF box = QFontMetricsF(p.font()).boundingRect(QRectF(), Qt::AlignLeft, text);
  double left = aligned(label.anchor.x, box.width(), label.horizontal);
  double top = aligned(label.anchor.y, box.height(), label.vertical);
  // Clamps the box inside the plot with a margin of 3 scaled pixels. The max is applied after the
  // min, so a box wider than the plot sticks to the left or top edge. For a plot from 0 to 200 at
  // scale 1 and a width of 50, left ends up between 3 and 146.
  if (label.keepInPlot) {
    const double margin = 3 * plot.scale;
    left = std::max(plot.left + margin, std::min(left, plot.right - margin - box.width() - 1));
    top = std::max(plot.top + margin, std::min(top, plot.bottom - margin - box.height()));
  }
  const QRectF at(left, top, box.width() + 1, box.height());
  p.setPen(ink(label.rgb));
  p.drawText(at, Qt::AlignLeft | Qt::AlignTop, text);
}

void paintShapes(QPainter& p, const DrawingShapes& shapes, const DrawingFonts& fonts, const DrawingPlot& plot,
                 const Inks& ink) {
  // Fills are painted first with no pen, then strokes, arcs and labels. This puts outlines and
  // text over the shaded areas.
  p.setPen(Qt::NoPen);
  for (const ShapeFill& fill : shapes.fills) {
    p.setBrush(ink(fill.rgb, fill.alpha));
    p.drawPolygon(polygon(fill.polygon));
  }
  p.setBrush(Qt::NoBrush);
  for (const ShapeStroke& stroke : shapes.strokes) {
    p.setPen(QPen(ink(stroke.rgb), stroke.width, stroke.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(polygon(stroke.points));
  }
  for (const ShapeArc& arc : shapes.arcs) {
    const QRectF box(arc.centre.x - arc.radius, arc.centre.y - arc.radius, 2 * arc.radius, 2 * arc.radius);
    QPainterPath path;
    // Starting the path at the arc's start point means the path holds only the arc, with no line
    // drawn from the path's default origin. Angles are in degrees, as QPainterPath takes them.
    path.arcMoveTo(box, arc.startAngle);
    path.arcTo(box, arc.startAngle, arc.spanAngle);
    p.strokePath(path, QPen(ink(arc.rgb), arc.width));
  }
  for (const ShapeLabel& label : shapes.labels) paintLabel(p, label, fonts, plot, ink);
}

// Handles are white-filled and outlined in the drawing's own readable colour. Point handles are
// circles of radius 4.5; every other kind is an 8-pixel square centred on the handle.
void paintHandles(QPainter& p, const Drawing& drawing, const DrawingPlot& plot, const Inks& ink) {
  const QColor colour = ink(drawingRgb(drawing.type, drawing.colour));
  p.setPen(QPen(colour, 1.5));
  p.setBrush(Qt::white);
  for (const DrawingHandle& handle : drawingHandles(drawing, plot)) {
    if (handle.kind == kPointHandle)
      p.drawEllipse(qpoint(handle.at), 4.5, 4.5);
    else
      p.drawRect(QRectF(handle.at.x - 4, handle.at.y - 4, 8, 8));
  }
}

}  // namespace

// followSymbol runs before the availability check, so that check and the list read below see its
// result.
void ChartDrawings::paintDrawings(QPainter& p, const ChartLayout& layout, bool printing) {
  followSymbol();
  if (!available() || !layout.hasPlot) return;
  const DrawingPlot area = plot(layout);
  const DrawingTexts labels = texts();
  // The painter is already scaled: the shapes stay in 96-DPI pixels and the fonts follow the painter.
  const DrawingFonts fonts(1);
  // Paper printed in the Light scheme is white whatever the screen shows.
  const Inks ink{printing && chartDefaults().print.onLight ? SchemeColors(kLightScheme)[kColorBackground]
                                                             : m_doc.settings().colors[kColorBackground]};
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const std::vector<Drawing>& drawings = m_list.drawings();
  // Hiding skips the stored drawings and the selection handles, but not the preview of a drawing
  // being placed.
  if (!m_hidden)
    for (std::size_t i = 0; i < drawings.size(); ++i) {
      // While a drag is active, the dragged drawing is painted from m_drag.current() in place of
      // its stored copy.
      const bool dragged = m_drag.active() && static_cast<std::size_t>(m_drag.index()) == i;
      paintShapes(p, drawingShapes(dragged ? m_drag.current() : drawings[i], area, labels), fonts, area, ink);
    }
  // Printing leaves out both the placing preview and the handles, so paper shows only the
  // drawings.
  if (!printing) {
    if (m_placer.placing()) paintShapes(p, placingShapes(m_placer.drawing(), area, labels), fonts, area, ink);
    // A negative m_selected means nothing is selected. The upper bound check keeps a stale index
    // from reading past the list.
    if (!m_hidden && m_selected >= 0 && static_cast<std::size_t>(m_selected) < drawings.size()) {
      const bool dragged = m_drag.active() && m_drag.index() == m_selected;
      paintHandles(p, dragged ? m_drag.current() : drawings[static_cast<std::size_t>(m_selected)], area, ink);
    }
  }
  // Restoring undoes the antialiasing hint, pen, brush and font set while painting.
  p.restore();
}

}  // namespace pv
