// The chart view's keys: F5, the drawings' keys and the window's keys (Home, Ctrl+arrows, zoom),
// in their order; zooming and scrolling the window of bars.
#include "chart/ui/chart_view.h"

#include "chart/chart_window.h"
#include "chart/ui/chart_commands.h"

#include <QKeyEvent>

#include <algorithm>

namespace pv {

void CChartView::keyPressEvent(QKeyEvent* event) {
  if (m_drawings->drag().active() && event->key() != Qt::Key_Escape) return;
  if (event->key() == Qt::Key_F5) {
    runCommand(kChartRefresh);
    return;
  }
  if (drawingKey(event)) return;
  if (!hasBars()) {
    QWidget::keyPressEvent(event);
    return;
  }
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Home:
      m_window.reset();
      m_hover.bar = -1;
      redraw();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!ctrl) break;
      placeWindow();
      scrollBy((event->key() == Qt::Key_Left ? -1 : 1) *
               static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, m_window.count / 10)));
      return;
    case Qt::Key_Up:
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoom(kZoomIn, 1); return;
    case Qt::Key_Down:
    case Qt::Key_Minus: zoom(kZoomOut, 1); return;
    default: break;
  }
  QWidget::keyPressEvent(event);
}

bool CChartView::event(QEvent* event) {
  // F5 is the frame's Get Quotes; with the chart focused it refreshes the chart instead.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CChartView::zoom(double factor, double anchor) {
  if (!hasBars()) return;
  ZoomView(m_window, *m_doc->series(), m_doc->settings().range, m_doc->now(), factor, anchor);
  redraw();
}

void CChartView::scrollBy(std::ptrdiff_t bars) {
  if (!hasBars()) return;
  placeWindow();
  if (ScrollView(m_window, m_doc->series()->bars.size(), bars)) redraw();
}

}  // namespace pv
