// The chart view's mouse and keys for the drawings: placing, selecting, dragging, the note
// dialog, the group menus and removing them all.
#include "chart/ui/chart_view.h"

#include "chart/ui/draw_text_dlg.h"
#include "chart/ui/drawing_icons.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_tools.h"
#include "widgets/message_boxes.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

#include <cmath>

namespace pv {
namespace {

// A release this far from its press places a point of its own: the user dragged instead of clicking.
constexpr double kDragPlaceDistance = 4;

// Runs the note dialog modally, seeded with the given text. It returns the edited text on OK and
// std::nullopt on Cancel, so callers can tell a cancel apart from an accepted empty text.
std::optional<std::string> askNoteText(QWidget* parent, const std::string& text) {
  CDrawTextDlg dialog(text, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.text();
}

}  // namespace

// Drawings react to input only when the view has bars, a laid-out plot, and a drawing store that
// reports itself available.
bool CChartView::drawingsTakeInput() const { return hasBars() && m_layout.hasPlot && m_drawings->available(); }

// Feeds updateCursor. It reports kNoHit while a tool is active, so placing never shows the hover
// cursors. It also reports kNoHit when drawings are hidden or the point is outside the price pane.
// Otherwise it gives the kind of drawing part under the point; updateCursor shows a hand for kBody
// and a move cursor for any other kind.
int CChartView::drawingHitKind(QPointF position) const {
  if (!drawingsTakeInput() || m_drawings->hidden() || m_drawings->placer().activeTool() >= 0 ||
      !m_layout.pricePane.contains(position))
    return kNoHit;
  return hitTest(m_drawings->list().drawings(), m_drawings->selected(), position.x(), position.y(),
                 m_drawings->plot(m_layout), m_drawings->texts(), m_drawings->measure())
      .kind;
}

// Returns true whenever a drawing lay under the point, even if its menu is then dismissed, so
// contextMenuEvent skips the chart menu. It does not check for an active tool, because
// contextMenuEvent has already returned in that case.
bool CChartView::showDrawingMenu(QPointF position, QPoint at) {
  if (!drawingsTakeInput() || m_drawings->hidden() || !m_layout.pricePane.contains(position)) return false;
  const DrawingHit hit = hitTest(m_drawings->list().drawings(), m_drawings->selected(), position.x(), position.y(),
                                 m_drawings->plot(m_layout), m_drawings->texts(), m_drawings->measure());
  if (hit.drawing < 0) return false;
  // The hit drawing is selected and redrawn before the menu opens, so the user sees which shape
  // the menu acts on.
  m_drawings->select(hit.drawing);
  redraw();
  const int type = m_drawings->list().drawings()[static_cast<std::size_t>(hit.drawing)].type;
  QMenu menu(this);
  QAction* edit = nullptr;
  // Only text notes get the Edit entry. For other types edit stays null, and the non-null check on
  // picked keeps a null edit from ever matching.
  if (type == kTextNote) {
    edit = menu.addAction(QStringLiteral("&Edit Text...\tDouble-click"));
    menu.addSeparator();
  }
  QAction* remove = menu.addAction(QStringLiteral("Remove ") +
                                   QString::fromUtf8(drawingTools()[static_cast<std::size_t>(type)].name) +
                                   QStringLiteral("\tDel"));
  // exec blocks until an entry is chosen or the menu is dismissed. On dismiss, picked is null and
  // the selection stays as it is.
  QAction* picked = menu.exec(at);
  if (picked && picked == edit)
    editNoteAt(position);
  else if (picked && picked == remove)
    m_drawings->deleteSelected();
  return true;
}

// Handles a press in one of two modes. With a tool active, each press adds a click point, even
// when drawings are hidden; addClickPoint returning true means the shape is complete. Without a
// tool, the press hit-tests the drawings. A miss clears the selection and returns false, so
// mousePressEvent goes on to start panning. A hit selects the drawing and starts a drag from its
// current state.
bool CChartView::pressDrawing(QPointF position, Qt::KeyboardModifiers modifiers) {
  if (!drawingsTakeInput() || !m_layout.pricePane.contains(position)) return false;
  const DrawingPlot plot = m_drawings->plot(m_layout);
  const bool magnet = m_drawings->magnet(modifiers & Qt::ControlModifier);
  DrawingPlacer& placer = m_drawings->placer();
  if (placer.activeTool() >= 0) {
    // The press is recorded so releaseDrawing can tell a click from a press-drag-release.
    m_placeDown = true;
    m_placePress = position;
    if (placer.addClickPoint(position.x(), position.y(), plot, magnet))
      finishPlacing(m_drawings->finishPlacement(false));
    else
      redraw();
    return true;
  }
  if (m_drawings->hidden()) return false;
  const DrawingHit hit = hitTest(m_drawings->list().drawings(), m_drawings->selected(), position.x(), position.y(),
                                 plot, m_drawings->texts(), m_drawings->measure());
  if (hit.drawing < 0) {
    if (m_drawings->selected() >= 0) {
      m_drawings->select(-1);
      redraw();
    }
    return false;
  }
  m_drawings->select(hit.drawing);
  m_drawings->drag().begin(m_drawings->list().drawings()[static_cast<std::size_t>(hit.drawing)], hit, position.x(),
                           position.y());
  redraw();
  return true;
}

// mouseMoveEvent calls this on every move. While placing, the preview follows the mouse even with
// no button held. A drag repaints only when dragTo reports a change. Returning true in either case
// keeps mouseMoveEvent from panning.
bool CChartView::moveDrawing(QPointF position, Qt::KeyboardModifiers modifiers) {
  if (!drawingsTakeInput()) return false;
  const bool magnet = m_drawings->magnet(modifiers & Qt::ControlModifier);
  if (m_drawings->placer().placing()) {
    // The preview and a dragged shape live on the drawing layer: the cached chart stays.
    m_drawings->placer().moveTo(position.x(), position.y(), m_drawings->plot(m_layout), magnet);
    update();
    return true;
  }
  DrawingDrag& drag = m_drawings->drag();
  if (!drag.active()) return false;
  if (drag.dragTo(position.x(), position.y(), m_drawings->plot(m_layout), magnet)) update();
  return true;
}

// An active drag is ended first. Otherwise the release only acts after a placing press;
// std::exchange clears that flag either way. A release far enough from the press adds its own
// point, so press-drag-release gives two points. For example, a press at (100,50) and a release at
// (103,54) give hypot 5 ≥ 4, which adds a point. A release at (102,51) gives about 2.24, so the
// press stays a single point.
bool CChartView::releaseDrawing(QPointF position, Qt::KeyboardModifiers modifiers) {
  if (m_drawings->drag().active()) {
    m_drawings->endDrag();
    return true;
  }
  if (!std::exchange(m_placeDown, false)) return false;
  DrawingPlacer& placer = m_drawings->placer();
  const QPointF moved = position - m_placePress;
  if (drawingsTakeInput() && placer.placing() && std::hypot(moved.x(), moved.y()) >= kDragPlaceDistance &&
      placer.addClickPoint(position.x(), position.y(), m_drawings->plot(m_layout),
                           m_drawings->magnet(modifiers & Qt::ControlModifier)))
    finishPlacing(m_drawings->finishPlacement(false));
  redraw();
  return true;
}

// Clearing m_placeDown keeps a later release from adding a point to the next shape. placed()
// receives a callback that asks for text starting empty, and it decides itself whether to call it.
void CChartView::finishPlacing(PlaceOutcome outcome) {
  m_placeDown = false;
  m_drawings->placed(outcome, [this] { return askNoteText(this, {}); });
}

// The drawing is found again by hit test at the position. The type is not checked here; both
// callers offer this only for text notes. A cancelled dialog leaves the note untouched.
void CChartView::editNoteAt(QPointF position) {
  const DrawingHit hit = hitTest(m_drawings->list().drawings(), m_drawings->selected(), position.x(), position.y(),
                                 m_drawings->plot(m_layout), m_drawings->texts(), m_drawings->measure());
  if (hit.drawing < 0) return;
  const auto index = static_cast<std::size_t>(hit.drawing);
  if (const std::optional<std::string> text = askNoteText(this, m_drawings->list().drawings()[index].text))
    m_drawings->editNote(index, *text);
}

// Returns true when the key was consumed, which stops keyPressEvent there.
bool CChartView::drawingKey(QKeyEvent* event) {
  DrawingPlacer& placer = m_drawings->placer();
  DrawingDrag& drag = m_drawings->drag();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    // Escape peels off one layer per press, in this order: cancel the drag, then drop the active
    // tool, then clear the selection. With none of these, the key is not consumed.
    case Qt::Key_Escape:
      if (drag.active()) {
        drag.cancel();
        redraw();
      } else if (placer.activeTool() >= 0) {
        m_drawings->selectTool(kDrawingToolCount, false);
      } else if (m_drawings->selected() >= 0) {
        m_drawings->select(-1);
        redraw();
      } else {
        return false;
      }
      m_placeDown = false;
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The path tool is ended explicitly, here with Enter and elsewhere by a double-click or the
      // context menu, each through finishPlacement(true).
      if (placer.activeTool() != kPath || !placer.placing()) return false;
      finishPlacing(m_drawings->finishPlacement(true));
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      // Deleting is refused while a drag is under way.
      if (m_drawings->selected() < 0 || drag.active()) return false;
      m_drawings->deleteSelected();
      return true;
    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y both redo.
    case Qt::Key_Z:
      if (!ctrl) return false;
      if (shift)
        m_drawings->redo();
      else
        m_drawings->undo();
      return true;
    case Qt::Key_Y:
      if (!ctrl) return false;
      m_drawings->redo();
      return true;
    default: return false;
  }
}

// A group index out of range is ignored. Each entry stores its tool id in its data, and the
// currently active tool shows checked. Picking an entry selects that tool.
void CChartView::showToolGroupMenu(int group, QPoint at) {
  const auto& groups = drawingToolGroups();
  if (group < 0 || group >= static_cast<int>(groups.size())) return;
  QMenu menu(this);
  const QColor ink = palette().color(QPalette::WindowText);
  for (int tool : groups[static_cast<std::size_t>(group)].tools) {
    QAction* action =
        menu.addAction(toolIcon(tool, ink), QString::fromUtf8(drawingTools()[static_cast<std::size_t>(tool)].name));
    action->setCheckable(true);
    action->setChecked(m_drawings->placer().activeTool() == tool);
    action->setData(tool);
  }
  if (QAction* picked = menu.exec(at)) m_drawings->selectTool(picked->data().toInt(), false);
}

// Does nothing when there are no drawings. The confirmation names the count and the document's
// symbol.
void CChartView::askRemoveAllDrawings() {
  const std::size_t count = m_drawings->list().size();
  if (count == 0) return;
  const QString question = QStringLiteral("Remove all %1 drawings on %2?\n\nCtrl+Z brings them back.")
                               .arg(count)
                               .arg(QString::fromStdString(m_doc->symbol()));
  if (QMessageBox::question(this, appTitle(), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
    m_drawings->removeAll();
}

}  // namespace pv
