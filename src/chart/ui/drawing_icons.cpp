/*
 * Paints a small glyph for each drawing tool using QPainter lines, arcs, polygons and text, with
 * coordinates on a 16 by 16 grid that IconGrid centres on the target box. paintToolIcon draws with
 * any painter and restores the painter's state afterwards. toolIcon renders into a 32 by 32 pixmap
 * at device pixel ratio 2, giving a 16-pixel icon with double-density detail. A tool without a
 * case leaves the area blank.
 */
#include "chart/ui/drawing_icons.h"

#include "drawings/drawing_tools.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace pv {
namespace {

// Points on a 16 × 16 grid placed into the box.
class IconGrid {
 public:
  // The grid is centred on the box. For example, box (0,0,16,16) has its centre at (8,8), so grid
  // point (2,13) lands at (2,13). A 24-pixel box shifts every point by 4.
  explicit IconGrid(const QRectF& box) : m_left(box.center().x() - 8), m_top(box.center().y() - 8) {}
  QPointF operator()(double x, double y) const { return {m_left + x, m_top + y}; }

 private:
  double m_left, m_top;
};

// Joins the points in order into one open polyline, starting with a moveTo at the first point.
void zigzag(QPainter& p, const IconGrid& g, std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& q : points) {
    const QPointF at = g(q.x(), q.y());
    if (first)
      path.moveTo(at);
    else
      path.lineTo(at);
    first = false;
  }
  p.drawPath(path);
}

}  // namespace

void paintToolIcon(QPainter& p, const QRectF& box, int tool, const QColor& ink) {
  const IconGrid g(box);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Pen changes made inside a case, such as the dotted lines, last only until restore.
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (tool) {
    case kTrendLine: p.drawLine(g(2, 13), g(14, 3)); break;
    case kRay:
      p.drawLine(g(2, 13), g(15, 2));
      p.drawEllipse(g(2, 13), 1.5, 1.5);
      break;
    case kExtendedLine: p.drawLine(g(0, 15), g(16, 1)); break;
    case kHorizontalLine: p.drawLine(g(0, 8), g(16, 8)); break;
    case kHorizontalRay:
      p.drawLine(g(4, 8), g(16, 8));
      p.drawEllipse(g(4, 8), 1.5, 1.5);
      break;
    case kVerticalLine: p.drawLine(g(8, 0), g(8, 16)); break;
    case kParallelChannel:
      p.drawLine(g(1, 10), g(12, 2));
      p.drawLine(g(4, 14), g(15, 6));
      break;
    case kRegressionChannel:
      p.drawLine(g(1, 10), g(15, 6));
      p.setPen(QPen(ink, 1, Qt::DotLine));
      p.drawLine(g(1, 6), g(15, 2));
      p.drawLine(g(1, 14), g(15, 10));
      break;
    case kAndrewsPitchfork:
    case kSchiffPitchfork:
    case kModifiedSchiffPitchfork:
      p.drawLine(g(1, 8), g(15, 8));
      p.drawLine(g(6, 3), g(15, 3));
      p.drawLine(g(6, 13), g(15, 13));
      p.drawLine(g(6, 3), g(6, 13));
      if (tool != kAndrewsPitchfork) p.drawEllipse(g(1, 8), 1.2, 1.2);
      break;
    case kFibRetracement:
    case kFibExtension:
      // Extension lines start at x 5 instead of 1.
      for (int y : {2, 6, 10, 14}) p.drawLine(g(tool == kFibExtension ? 5 : 1, y), g(15, y));
      break;
    case kFibTimeZones:
      for (int x : {1, 4, 7, 12}) p.drawLine(g(x, 1), g(x, 15));
      break;
    case kFibFan:
      for (int y : {1, 6, 11}) p.drawLine(g(1, 15), g(15, y));
      break;
    case kFibArcs:
      // drawArc angles are in sixteenths of a degree, so this is a 90° arc from the top to the
      // left of a circle centred at grid (15,15), at radii 5, 9 and 13.
      for (double r : {5.0, 9.0, 13.0}) p.drawArc(QRectF(g(15 - r, 15 - r), QSizeF(2 * r, 2 * r)), 90 * 16, 90 * 16);
      break;
    case kPath:
      zigzag(p, g, {{1, 13}, {6, 5}, {10, 10}, {15, 3}});
      p.drawLine(g(15, 3), g(12, 3.5));
      p.drawLine(g(15, 3), g(14.5, 6));
      break;
    case kImpulseWave: zigzag(p, g, {{0, 14}, {4, 8}, {6, 11}, {10, 3}, {12, 7}, {16, 1}}); break;
    case kCorrectiveWave: zigzag(p, g, {{1, 3}, {6, 11}, {10, 6}, {15, 14}}); break;
    case kXabcdPattern:
      zigzag(p, g, {{1, 13}, {4, 3}, {8, 10}, {12, 5}, {15, 13}});
      p.setPen(QPen(ink, 1, Qt::DotLine));
      p.drawLine(g(1, 13), g(8, 10));
      break;
    case kRectangle: p.drawRect(QRectF(g(2, 4), g(14, 12))); break;
    case kTextNote: {
      QFont font = p.font();
      font.setPixelSize(14);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(g(0, 0), g(16, 16)), Qt::AlignCenter, QStringLiteral("T"));
      break;
    }
    case kArrowUp:
    case kArrowDown: {
      // For the up arrow, the head points to y 2 and the shaft runs from 8 down to 15. The down
      // arrow mirrors this.
      const double tip = tool == kArrowUp ? 2 : 14, back = 8, end = tool == kArrowUp ? 15 : 1;
      p.setBrush(ink);
      p.drawPolygon(QPolygonF({g(8, tip), g(3, back), g(13, back)}));
      p.drawLine(g(8, back), g(8, end));
      break;
    }
    case kLongPosition:
    case kShortPosition: {
      // Fixed colours: the long icon has profit on top and loss below, and the short icon swaps
      // them.
      const QColor profit(8, 153, 129), loss(242, 54, 69);
      p.setPen(Qt::NoPen);
      p.setBrush(tool == kLongPosition ? profit : loss);
      p.drawRect(QRectF(g(2, 2), g(14, 8)));
      p.setBrush(tool == kLongPosition ? loss : profit);
      p.drawRect(QRectF(g(2, 8), g(14, 14)));
      break;
    }
    default: break;
  }
  p.restore();
}

QIcon toolIcon(int tool, const QColor& ink) {
  // 32 device pixels at ratio 2 give a 16 by 16 logical icon, matching the box passed to
  // paintToolIcon.
  QPixmap pixmap(32, 32);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintToolIcon(painter, QRectF(0, 0, 16, 16), tool, ink);
  return QIcon(pixmap);
}

}  // namespace pv
