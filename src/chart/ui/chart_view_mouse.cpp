// The chart view's mouse: hover and crosshair, tooltips, cursors, panning, the wheel, button
// clicks and the press-and-hold scroll buttons.
#include "chart/ui/chart_view.h"

#include "chart/ui/chart_tooltip.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_tools.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// Holding a scroll button waits kFirstRepeatMs before repeating, then steps every kRepeatMs;
// scrollRepeatTick makes the switch on its first tick.
constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 10;
// showTooltip scales this by logicalDpiX / 96; for example, 144 dpi gives 720.
constexpr double kTipWidth = 480;  // at 96 dpi

}  // namespace

// A bar is hovered only when no hit region is under the mouse and the point lies inside the plot
// horizontally and the chart area vertically. For example, with plot.left 50, slotWidth 8 and x
// 75, the offset is 3, giving bar first + 3. The min keeps x in a trailing partial slot on the
// last bar.
void CChartView::track(QPointF position) {
  m_hover.mouse = position;
  m_hover.hotRegion = m_layout.hitAt(position);
  m_hover.bar = -1;
  if (m_hover.hotRegion < 0 && m_layout.hasPlot && m_layout.slotWidth > 0 && m_layout.count > 0 &&
      position.x() >= m_layout.plot.left() && position.x() < m_layout.plot.right() &&
      position.y() >= m_layout.chartArea.top() && position.y() <= m_layout.chartArea.bottom()) {
    const auto offset = static_cast<std::size_t>((position.x() - m_layout.plot.left()) / m_layout.slotWidth);
    m_hover.bar = static_cast<int>(m_layout.first + std::min(offset, m_layout.count - 1));
  }
}

// A hit region's tip wins over a trade marker's. Only a change in region, trade or text restarts
// the tip: the shown tip is hidden and the timer is rearmed, or left stopped when the new text is
// empty.
void CChartView::updateTooltip(QPointF position) {
  int trade = -1;
  if (m_hover.hotRegion < 0)
    for (std::size_t i = 0; i < m_layout.tradeTips.size(); ++i)
      if (m_layout.tradeTips[i].rect.contains(position)) {
        trade = static_cast<int>(i);
        break;
      }
  QRectF area;
  QString text;
  if (m_hover.hotRegion >= 0) {
    const HitRegion& hit = m_layout.hits[static_cast<std::size_t>(m_hover.hotRegion)];
    area = hit.rect;
    text = hit.tip;
  } else if (trade >= 0) {
    area = m_layout.tradeTips[static_cast<std::size_t>(trade)].rect;
    text = m_layout.tradeTips[static_cast<std::size_t>(trade)].text;
  }
  // A button that changed its tip under a resting mouse (the pencil after a click) counts as new.
  if (m_hover.hotRegion == m_tipRegion && trade == m_tipTrade && text == m_tipText) return;
  m_tipRegion = m_hover.hotRegion;
  m_tipTrade = trade;
  m_tipText = text;
  m_tipArea = area.toAlignedRect();
  m_tipTimer->stop();
  QToolTip::hideText();
  if (!m_tipText.isEmpty()) m_tipTimer->start();
}

void CChartView::showTooltip() {
  if (m_tipText.isEmpty()) return;
  const double width = kTipWidth * logicalDpiX() / 96.0;
  // Given the region, Qt also takes the tip away once the mouse leaves it.
  QToolTip::showText(mapToGlobal(m_hover.mouse.toPoint()), wrappedTipText(m_tipText, QToolTip::font(), width), this,
                     m_tipArea);
}

// Cursor priority runs panning, then drag, then button, then drawing part, then plot crosshair;
// anything else gets the default cursor.
void CChartView::updateCursor(QPointF position) {
  const int overDrawing = drawingHitKind(position);
  if (m_panning)
    setCursor(Qt::ClosedHandCursor);
  else if (m_drawings->drag().active())
    setCursor(Qt::SizeAllCursor);
  else if (m_hover.hotRegion >= 0)
    setCursor(Qt::PointingHandCursor);
  else if (overDrawing != kNoHit)
    setCursor(overDrawing == kBody ? Qt::PointingHandCursor : Qt::SizeAllCursor);
  else if (hasBars() && m_layout.plot.contains(position))
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
}

// Drawings take the move first; while placing or dragging, panning is skipped. Panning measures
// from the press: first = m_panFirst + round((m_panX - x) / slotWidth), clamped to [0, bars -
// count]. For example, with m_panX 300, x 260 and slotWidth 8, the window moves 5 bars later. The
// final update is skipped for a move that did not change position and is not panning.
void CChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  const bool moved = position != m_hover.mouse;
  track(position);
  if (moveDrawing(position, event->modifiers())) {
    updateTooltip(position);
    updateCursor(position);
    return;
  }
  if (m_panning && m_layout.slotWidth > 0 && hasBars()) {
    const auto bars = static_cast<std::ptrdiff_t>(m_doc->series()->bars.size());
    const std::ptrdiff_t first = std::clamp(
        static_cast<std::ptrdiff_t>(m_panFirst) + roundHalfAway((m_panX - position.x()) / m_layout.slotWidth),
        std::ptrdiff_t{0}, bars - static_cast<std::ptrdiff_t>(m_window.count));
    if (first != static_cast<std::ptrdiff_t>(m_window.first)) {
      m_window.first = static_cast<std::size_t>(first);
      redraw();
    }
  }
  updateTooltip(position);
  updateCursor(position);
  if (moved || m_panning) update();
}

// Taking focus lets keys reach the view. The order of checks matters. Button regions take the
// press first, and a scroll button starts repeating. Drawings come next. Only then does a press
// inside the plot start panning, recording the start x and first bar that mouseMoveEvent measures
// from.
void CChartView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Qt hides a showing tip on a press; one still waiting for its delay must not come after it.
  m_tipTimer->stop();
  if (event->button() != Qt::LeftButton) return;
  const QPointF position = event->position();
  track(position);
  const int region = m_layout.hitAt(position);
  if (region >= 0) {
    m_hover.pressedRegion = region;
    const HitRegion& hit = m_layout.hits[static_cast<std::size_t>(region)];
    if (hit.kind == kHitScroll) startScrollRepeat(hit.value);
    update();
    return;
  }
  if (pressDrawing(position, event->modifiers())) return;
  if (hasBars() && m_layout.plot.contains(position)) {
    placeWindow();
    m_panning = true;
    m_panX = position.x();
    m_panFirst = m_window.first;
    updateCursor(position);
  }
}

// A button click fires only if the release lands on the same region that was pressed, so dragging
// off a button cancels it. While a scroll repeat runs, the release just stops the repeat.
void CChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_panning = false;
  if (releaseDrawing(event->position(), event->modifiers())) return;
  const int pressed = std::exchange(m_hover.pressedRegion, -1);
  if (m_scrollDirection != 0) {
    stopScrollRepeat();
    update();
    return;
  }
  const int region = m_layout.hitAt(event->position());
  if (pressed >= 0 && pressed == region) click(m_layout.hits[static_cast<std::size_t>(region)]);
  updateCursor(event->position());
  update();
}

// Qt sends this in place of the second press. On buttons, or with a non-left button, it is treated
// as a press. Otherwise it goes, in order: it finishes a path being placed; it adds a point for
// any other active tool; it edits a text note under it, or does nothing over other drawings. On
// empty space it resets the window, as Home does.
void CChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_layout.hitAt(event->position()) >= 0 || event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  if (drawingsTakeInput() && m_drawings->placer().activeTool() == kPath && m_drawings->placer().placing()) {
    finishPlacing(m_drawings->finishPlacement(true));
    return;
  }
  if (drawingsTakeInput() && m_drawings->placer().activeTool() >= 0) {
    mousePressEvent(event);
    return;
  }
  if (drawingsTakeInput() && !m_drawings->hidden()) {
    const DrawingHit hit =
        hitTest(m_drawings->list().drawings(), m_drawings->selected(), event->position().x(), event->position().y(),
                m_drawings->plot(m_layout), m_drawings->texts(), m_drawings->measure());
    if (hit.drawing >= 0) {
      if (m_drawings->list().drawings()[static_cast<std::size_t>(hit.drawing)].type == kTextNote)
        editNoteAt(event->position());
      return;
    }
  }
  m_window.reset();
  m_hover.bar = -1;
  redraw();
}

// Only the sign of the delta matters. The anchor is the fraction across the plot; for example, a
// point a quarter of the way in gives 0.25. Outside the plot the anchor is 1.0.
void CChartView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0 || !hasBars()) return;
  const double x = event->position().x();
  const double anchor = x >= m_layout.plot.left() && x <= m_layout.plot.right() && m_layout.plot.width() > 0
                            ? (x - m_layout.plot.left()) / m_layout.plot.width()
                            : 1.0;
  zoom(delta > 0 ? kZoomIn : kZoomOut, anchor);
  event->accept();
}

// Clearing the remembered tip target makes the next entry count as new in updateTooltip.
void CChartView::leaveEvent(QEvent*) {
  m_hover.bar = -1;
  m_hover.hotRegion = -1;
  m_hover.mouse = QPointF(-1, -1);
  m_tipRegion = m_tipTrade = -1;
  m_tipText.clear();
  m_tipTimer->stop();
  QToolTip::hideText();
  update();
}

// Dropping the pan and placing-press state stops a release that arrives after focus returns from
// acting on them.
void CChartView::focusOutEvent(QFocusEvent*) {
  m_panning = false;
  m_placeDown = false;
  if (m_scrollDirection != 0) stopScrollRepeat();
}

// Starts only if the window can move that way. It scrolls one bar at once, and repaint draws that
// step before the first delay begins.
void CChartView::startScrollRepeat(int direction) {
  stopScrollRepeat();
  if (!hasBars()) return;
  placeWindow();
  const bool possible =
      direction < 0 ? m_window.first > 0 : m_window.first + m_window.count < m_doc->series()->bars.size();
  if (!possible) return;
  m_scrollDirection = direction;
  QToolTip::hideText();
  m_hover.bar = -1;
  scrollBy(direction);
  repaint();
  m_fastRepeat = false;
  m_scrollTimer->start(kFirstRepeatMs);
}

// The first tick switches to the fast interval. While the mouse is off the pressed button, ticks
// do nothing but keep the timer running. Repeating stops once ScrollView reports no movement at
// the data's edge; a missing series counts as zero bars.
void CChartView::scrollRepeatTick() {
  if (!m_fastRepeat) {
    m_fastRepeat = true;
    m_scrollTimer->start(kRepeatMs);
  }
  const int pressed = m_hover.pressedRegion;
  if (pressed < 0 || !m_layout.hits[static_cast<std::size_t>(pressed)].rect.contains(m_hover.mouse)) return;
  if (!ScrollView(m_window, m_doc->series() ? m_doc->series()->bars.size() : 0, m_scrollDirection)) {
    stopScrollRepeat();
    return;
  }
  m_hover.bar = -1;
  redraw();
  repaint();
}

void CChartView::stopScrollRepeat() {
  m_scrollDirection = 0;
  m_scrollTimer->stop();
}

}  // namespace pv
