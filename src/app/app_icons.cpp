/*
 * Draws command and tree icons in code instead of loading image files. commandIcon and treeIcon
 * each wrap a painting function in a PaintedIconEngine, which maps a 32 by 32 design grid onto
 * whatever rectangle Qt asks for, so one drawing serves every size and screen scale. paintCommand
 * picks a drawing by command id, using the caller's ink for neutral lines and fixed colors
 * elsewhere. paintTree draws the folder, portfolio, watchlist and alert marks.
 */
#include "app/app_icons.h"

#include "app/command_ids.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace pv {
namespace {

// Fixed colors that don't follow the palette: green for buy and add, red for sell, remove and
// fired alerts, blue and amber as accents.
const QColor kGreen(14, 138, 62);
const QColor kRed(217, 45, 32);
const QColor kBlue(37, 100, 235);
const QColor kAmber(217, 140, 20);

// Paints into a 32 x 32 design grid scaled to whatever size Qt asks for.
class PaintedIconEngine final : public QIconEngine {
 public:
  using Painter = std::function<void(QPainter&)>;
  explicit PaintedIconEngine(Painter paint) : m_paint(std::move(paint)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // save and restore undo the transform, the opacity and any translate a drawing adds, such as
    // the gear's, so the painter comes back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // Scaling by width/32 and height/32 lets every drawing use grid units; a 16-pixel rect gives a
    // factor of 0.5.
    painter->scale(rect.width() / 32.0, rect.height() / 32.0);
    // Disabled icons are the same drawing at 35 % opacity rather than a separate image.
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    m_paint(*painter);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // The pixmap is built in device pixels and then tagged with the ratio. A 16 by 16 request at
    // scale 2 paints a 32 by 32 pixmap that still lays out as 16 by 16.
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(), size * scale), mode, state);
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }

  // Qt may copy an icon's engine; the copy gets its own copy of the painting function.
  QIconEngine* clone() const override { return new PaintedIconEngine(m_paint); }

 private:
  Painter m_paint;
};

QPen stroke(const QColor& color, qreal width = 2.5) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a filled disc of radius 13 at the grid centre with a white bar across it, plus an upright
// bar when plus is true; Buy and Sell share it.
void circleWithSign(QPainter& p, const QColor& fill, bool plus) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QPointF(16, 16), 13, 13);
  p.setPen(stroke(Qt::white, 3.5));
  p.drawLine(QPointF(9.5, 16), QPointF(22.5, 16));
  if (plus) p.drawLine(QPointF(16, 9.5), QPointF(16, 22.5));
}

// Ids without a case fall to the default and draw nothing, which gives a blank but valid icon.
void paintCommand(QPainter& p, int id, const QColor& ink) {
  switch (id) {
    case kCmdImport: {
      p.setPen(stroke(ink));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({{5, 19}, {5, 27}, {27, 27}, {27, 19}}));
      p.setPen(stroke(kBlue, 3));
      p.drawLine(QPointF(16, 4), QPointF(16, 20));
      p.drawPolyline(QPolygonF({{10, 14}, {16, 20}, {22, 14}}));
      break;
    }
    case kCmdBuy: circleWithSign(p, kGreen, true); break;
    case kCmdSell: circleWithSign(p, kRed, false); break;
    case kCmdDividend: {
      p.setPen(stroke(QColor(138, 90, 20), 2));
      p.setBrush(QColor(246, 199, 107));
      p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
      QFont font;
      font.setPixelSize(17);
      font.setBold(true);
      p.setFont(font);
      p.setPen(QColor(110, 70, 10));
      p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("$"));
      break;
    }
    case kCmdOtherTransaction: {
      p.setPen(stroke(ink, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(5, 4, 22, 24), 3, 3);
      for (int y : {11, 16, 21}) p.drawLine(QPointF(10, y), QPointF(22, y));
      break;
    }
    case kCmdAdd: {
      p.setPen(stroke(kGreen, 4));
      p.drawLine(QPointF(16, 6), QPointF(16, 26));
      p.drawLine(QPointF(6, 16), QPointF(26, 16));
      break;
    }
    case kCmdRemove: {
      p.setPen(stroke(kRed, 4));
      p.drawLine(QPointF(8, 8), QPointF(24, 24));
      p.drawLine(QPointF(24, 8), QPointF(8, 24));
      break;
    }
    case kCmdTransactions: {
      p.setPen(stroke(ink, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(6, 4, 16, 22));
      for (int y : {10, 14, 18}) p.drawLine(QPointF(10, y), QPointF(18, y));
      p.setPen(stroke(kBlue, 3));
      p.drawEllipse(QPointF(21, 21), 5, 5);
      p.drawLine(QPointF(25, 25), QPointF(28, 28));
      break;
    }
    case kCmdManageAlerts: {
      QPainterPath bell;
      bell.moveTo(7, 23);
      bell.cubicTo(10, 20, 9, 16, 10, 12);
      bell.cubicTo(11, 7, 21, 7, 22, 12);
      bell.cubicTo(23, 16, 22, 20, 25, 23);
      bell.closeSubpath();
      p.setPen(stroke(QColor(150, 95, 10), 1.5));
      p.setBrush(kAmber);
      p.drawPath(bell);
      p.drawEllipse(QPointF(16, 26), 2.5, 2.5);
      break;
    }
    case kCmdReports: {
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawRect(QRectF(6, 16, 5, 11));
      p.setBrush(kGreen);
      p.drawRect(QRectF(13.5, 9, 5, 18));
      p.setBrush(kAmber);
      p.drawRect(QRectF(21, 5, 5, 22));
      p.setPen(stroke(ink, 1.5));
      p.drawLine(QPointF(4, 27.5), QPointF(28, 27.5));
      break;
    }
    case kCmdGetQuotes: {
      p.setPen(stroke(kBlue, 3));
      p.setBrush(Qt::NoBrush);
      // drawArc takes angles in sixteenths of a degree. The two 150-degree arcs run from 30 to 180
      // and from 210 to 360 degrees, leaving gaps at 0 to 30 and 180 to 210.
      p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
      p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
      p.drawPolyline(QPolygonF({{25, 5}, {25, 11.5}, {19, 11.5}}));
      p.drawPolyline(QPolygonF({{7, 27}, {7, 20.5}, {13, 20.5}}));
      break;
    }
    case kCmdChartPanel: {
      p.setPen(stroke(ink, 1.5));
      p.drawPolyline(QPolygonF({{5, 5}, {5, 27}, {28, 27}}));
      p.setPen(stroke(kGreen, 3));
      p.drawPolyline(QPolygonF({{8, 22}, {14, 15}, {19, 19}, {27, 8}}));
      break;
    }
    case kCmdSettings: {
      QPainterPath gear;
      // The gear is a radius-9 disc joined with eight 5 by 6 teeth, rotated in 45-degree steps.
      // Each tooth reaches from 13 to 7 units out, so it overlaps the disc by 2, and the union
      // gives one outline.
      gear.addEllipse(QPointF(0, 0), 9, 9);
      for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-2.5, -13, 5, 6));
        gear = gear.united(QTransform().rotate(45.0 * i).map(tooth));
      }
      // The gear is built around the origin, so the painter is moved to the grid centre before
      // drawing it.
      p.translate(16, 16);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawPath(gear);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(0, 0), 4, 4);
      break;
    }
    default: break;
  }
}

void paintTree(QPainter& p, TreeIcon icon) {
  const auto folder = [&p](const QColor& color) {
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(12, 8);
    path.lineTo(15, 11);
    path.lineTo(29, 11);
    path.lineTo(29, 26);
    path.lineTo(3, 26);
    path.closeSubpath();
    // Each folder's outline is its own fill color darkened, so the two group kinds each get a
    // matching edge.
    p.setPen(stroke(color.darker(140), 1.5));
    p.setBrush(color);
    p.drawPath(path);
  };
  switch (icon) {
    case TreeIcon::portfolioGroup: folder(QColor(232, 183, 72)); break;
    case TreeIcon::watchlistGroup: folder(QColor(110, 160, 230)); break;
    case TreeIcon::portfolio: {
      p.setPen(stroke(QColor(90, 60, 30), 2));
      p.setBrush(QColor(165, 110, 55));
      p.drawRoundedRect(QRectF(3, 10, 26, 17), 3, 3);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(11, 5, 10, 6), 2, 2);
      p.drawLine(QPointF(3, 17), QPointF(29, 17));
      break;
    }
    case TreeIcon::watchlist: {
      QPainterPath eye;
      eye.moveTo(2, 16);
      eye.quadTo(16, 3, 30, 16);
      eye.quadTo(16, 29, 2, 16);
      p.setPen(stroke(QColor(30, 90, 160), 2));
      p.setBrush(QColor(220, 234, 250));
      p.drawPath(eye);
      p.setBrush(QColor(30, 90, 160));
      p.drawEllipse(QPointF(16, 16), 5, 5);
      break;
    }
    case TreeIcon::firedAlert:
    case TreeIcon::waitingAlert: {
      const QColor color = icon == TreeIcon::firedAlert ? kRed : kAmber;
      QPainterPath triangle;
      triangle.moveTo(16, 3);
      triangle.lineTo(30, 28);
      triangle.lineTo(2, 28);
      triangle.closeSubpath();
      p.setPen(stroke(color.darker(130), 1.5));
      p.setBrush(color);
      p.drawPath(triangle);
      p.setPen(stroke(Qt::white, 3));
      p.drawLine(QPointF(16, 11), QPointF(16, 19));
      p.drawPoint(QPointF(16, 24));
      break;
    }
  }
}

}  // namespace

QIcon commandIcon(int commandId, const QColor& ink) {
  // QIcon takes ownership of the engine. The lambda captures the id and the ink by value, so the
  // icon can be painted long after this call.
  return QIcon(new PaintedIconEngine([commandId, ink](QPainter& p) { paintCommand(p, commandId, ink); }));
}

QIcon treeIcon(TreeIcon icon) {
  return QIcon(new PaintedIconEngine([icon](QPainter& p) { paintTree(p, icon); }));
}

}  // namespace pv
