// The drawing row under the toolbar: the tools by group, the magnet, show / hide, remove all and
// the status text.
#include "chart/ui/chart_drawings.h"

#include "chart/chart_defaults.h"
#include "chart/chart_doc.h"
#include "chart/ui/chart_paint_kit.h"
#include "chart/ui/drawing_icons.h"
#include "drawings/drawing_status.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace pv {
namespace {

// Width of a tool button, and of the narrow arrow button beside it that opens its group's menu.
constexpr double kButton = 30;
constexpr double kArrowButton = 13;

// Lays buttons out left to right, starting 6 pixels in, 2 pixels apart and vertically centred in
// the row. Each button is also appended to layout.hits with its kind, value and tip, so the hit
// list follows the painting order.
class RowButtons {
 public:
  RowButtons(QPainter& p, const PaintKit& kit, ChartLayout& layout, const QRectF& row)
      : m_p(p),
        m_kit(kit),
        m_layout(layout),
        m_top(row.top() + (row.height() - kChartButtonHeight) / 2),
        m_x(row.left() + 6) {}

  // Returns the button's rectangle so the caller can paint its icon there. When the button is lit,
  // the rounded selectedFill is drawn first, so the icon lands on top of it.
  QRectF add(double width, int kind, int value, const QString& tip, bool lit) {
    const QRectF rect(m_x, m_top, width, kChartButtonHeight);
    m_x += width + 2;
    m_layout.hits.push_back({rect, kind, value, tip});
    if (lit) {
      m_p.setPen(Qt::NoPen);
      m_p.setBrush(m_kit.selectedFill);
      m_p.drawRoundedRect(rect, 4, 4);
    }
    return rect;
  }
  void separator() {
    m_p.setPen(QPen(m_kit.separator, 1));
    m_p.drawLine(QPointF(m_x + 4, m_top + 5), QPointF(m_x + 4, m_top + kChartButtonHeight - 5));
    m_x += 10;
  }
  double x() const { return m_x; }

 private:
  QPainter& m_p;
  const PaintKit& m_kit;
  ChartLayout& m_layout;
  double m_top;
  double m_x;
};

// Icons are drawn at fixed pixel offsets around the rectangle's centre, so they do not scale with
// the button.
void paintCursorIcon(QPainter& p, const QRectF& r, const QColor& ink) {
  const QPointF c = r.center();
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({c + QPointF(-4, -7), c + QPointF(-4, 5), c + QPointF(-1, 2), c + QPointF(2, 7),
                           c + QPointF(4, 6), c + QPointF(1, 1), c + QPointF(5, 1)}));
}

void paintMagnetIcon(QPainter& p, const QRectF& r, const QColor& ink) {
  const QPointF c = r.center();
  p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Qt takes arc angles in sixteenths of a degree. Starting at 180° and spanning 180°
  // counter-clockwise draws the lower half circle, and the two lines rise from its ends to make a
  // U.
  p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 180 * 16, 180 * 16);
  p.drawLine(c + QPointF(-6, 0), c + QPointF(-6, -6));
  p.drawLine(c + QPointF(6, 0), c + QPointF(6, -6));
}

void paintEyeIcon(QPainter& p, const QRectF& r, const QColor& ink, bool crossed) {
  const QPointF c = r.center();
  p.setPen(QPen(ink, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 7, 4);
  p.drawEllipse(c, 2, 2);
  // The slash is added only when crossed, which the row passes while drawings are hidden.
  if (crossed) p.drawLine(c + QPointF(-7, 6), c + QPointF(7, -6));
}

void paintBinIcon(QPainter& p, const QRectF& r, const QColor& ink) {
  const QPointF c = r.center();
  p.setPen(QPen(ink, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawLine(c + QPointF(-6, -5), c + QPointF(6, -5));
  p.drawLine(c + QPointF(-2, -7), c + QPointF(2, -7));
  p.drawRect(QRectF(c + QPointF(-4.5, -4), c + QPointF(4.5, 7)));
}

void paintDownArrow(QPainter& p, const QRectF& r, const QColor& ink) {
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({c + QPointF(-3, -1.5), c + QPointF(3, -1.5), c + QPointF(0, 2)}));
}

// The status in the room after the buttons: on one line when it fits, with narrower separators
// when that is enough, else on two lines in the small font, broken at the separator nearest the
// middle. Returns the width used.
double paintStatus(QPainter& p, const PaintKit& kit, QString status, const QRectF& room) {
  // Parts of the status are separated by a middle dot with three spaces on each side. When the
  // text is too wide, every such separator shrinks to single spaces.
  const QString wide = QStringLiteral("   \u00B7   ");
  if (textWidth(kit.regular, status) > room.width()) status.replace(wide, QStringLiteral(" \u00B7 "));
  // Stays on one line when the text fits, or when there is no separator to break at; any overflow
  // is then elided on the right.
  if (textWidth(kit.regular, status) <= room.width() || !status.contains(QStringLiteral(" \u00B7 "))) {
    p.setFont(kit.regular);
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(kit.regular).elidedText(status, Qt::ElideRight, room.width()));
    return std::min(room.width(), textWidth(kit.regular, status));
  }
  // Tries every break between parts and keeps the one whose wider line, in the small font, is
  // narrowest. The strict < keeps the earliest break on ties. For parts of widths 30, 30 and 60,
  // breaking after the second part gives lines of about 65 and 60, which beats about 30 and 95.
  const QStringList parts = status.split(QStringLiteral(" \u00B7 "));
  double best = 1e9;
  qsizetype split = 1;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const double first = textWidth(kit.small, parts.mid(0, i).join(QStringLiteral(" \u00B7 ")));
    const double second = textWidth(kit.small, parts.mid(i).join(QStringLiteral(" \u00B7 ")));
    if (std::max(first, second) < best) {
      best = std::max(first, second);
      split = i;
    }
  }
  const QFontMetricsF metrics(kit.small);
  p.setFont(kit.small);
  // The two lines of small-font height sit on the room's vertical middle: the first ends there and
  // the second starts there.
  const double line = metrics.height();
  const QString lines[] = {parts.mid(0, split).join(QStringLiteral(" \u00B7 ")),
                           parts.mid(split).join(QStringLiteral(" \u00B7 "))};
  for (int i = 0; i < 2; ++i)
    p.drawText(QRectF(room.left(), room.center().y() - line + i * line, room.width(), line),
               Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(lines[i], Qt::ElideRight, room.width()));
  // Reports the wider line, capped at the room, even when elision shortened it.
  return std::min(room.width(), best);
}

}  // namespace

// Gathers the placer, selection, list and hide state into DrawingRowState for drawingRowStatus.
// Comparing is reported whenever drawings are unavailable, and selectedType is -1 when the
// selection is absent or out of range.
std::string ChartDrawings::statusText() const {
  DrawingRowState state;
  state.activeTool = m_placer.activeTool();
  state.clicksDone = m_placer.clicks();
  state.comparing = !available();
  state.selectedType = m_selected >= 0 && static_cast<std::size_t>(m_selected) < m_list.size()
                           ? m_list.drawings()[static_cast<std::size_t>(m_selected)].type
                           : -1;
  state.count = m_list.size();
  state.hidden = m_hidden;
  state.droppedOldest = m_droppedOldest;
  return drawingRowStatus(state);
}

// Returns the x where the status text ends, computed as the text's left edge plus the width
// paintStatus used.
double ChartDrawings::paintRow(QPainter& p, const QRectF& row, ChartLayout& layout) {
  followSymbol();
  const PaintKit kit(m_doc.settings().colors);
  p.save();
  p.setPen(QPen(kit.grid, 1));
  p.drawLine(row.bottomLeft(), row.bottomRight());
  RowButtons buttons(p, kit, layout, row);
  const int active = m_placer.activeTool();
  // The cursor button carries -1 as its tool and is lit only while no tool is active.
  paintCursorIcon(p, buttons.add(kButton, kHitTool, -1, QStringLiteral("Cursor (Esc)"), active < 0), kit.text);
  // shown is indexed by group for every group below, so it must hold one entry per group.
  const std::vector<int> shown = shownGroupTools(m_settings.text(kChartSettingsSection, "DrawGroupTools"));
  const auto& groups = drawingToolGroups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // A group whose tool is active shows that tool and is lit. Any other group shows the tool
    // saved for it.
    const bool inGroup = active >= 0 && drawingTools()[static_cast<std::size_t>(active)].group == static_cast<int>(g);
    const int tool = inGroup ? active : shown[g];
    const QString name = QString::fromUtf8(drawingTools()[static_cast<std::size_t>(tool)].name);
    paintToolIcon(p, buttons.add(kButton, kHitTool, tool, name, inGroup), tool, kit.text);
    // The arrow button carries the group index, not a tool, and is never lit.
    paintDownArrow(p,
                   buttons.add(kArrowButton, kHitToolGroup, static_cast<int>(g),
                               QString::fromUtf8(groups[g].name) + QStringLiteral(": all tools"), false),
                   kit.secondary);
  }
  buttons.separator();
  // The magnet setting is stored as a number; any non-zero value means on, and 0 is the default.
  const bool magnetOn = m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0;
  paintMagnetIcon(p,
                  buttons.add(kButton, kHitMagnet, 0,
                              magnetOn ? QStringLiteral("Magnet on: points snap to open/high/low/close (hold Ctrl to "
                                                        "suspend)")
                                       : QStringLiteral("Magnet: snap points to open/high/low/close (or hold Ctrl)"),
                              magnetOn),
                  kit.text);
  // While drawings are hidden, the eye is lit and crossed, and its tip names the action a click
  // would take.
  paintEyeIcon(p,
               buttons.add(kButton, kHitShowDrawings, 0,
                           m_hidden ? QStringLiteral("Show drawings") : QStringLiteral("Hide all drawings"), m_hidden),
               kit.text, m_hidden);
  paintBinIcon(p, buttons.add(kButton, kHitRemoveDrawings, 0, QStringLiteral("Remove all drawings"), false), kit.text);

  p.setPen(kit.secondary);
  // The status room starts 8 pixels after the last button and stops 8 pixels short of the row's
  // right edge. The max keeps its width at 0 or more when the buttons fill the row.
  const QRectF text(buttons.x() + 8, row.top(), std::max(0.0, row.right() - buttons.x() - 16), row.height());
  const double used = paintStatus(p, kit, QString::fromStdString(statusText()), text);
  p.restore();
  return text.left() + used;
}

}  // namespace pv
