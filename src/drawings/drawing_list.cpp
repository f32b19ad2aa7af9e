/*
 * Holds a symbol's drawings with whole-list snapshots for undo and redo. Each editing call first
 * hands remember() the list as it stood; remember() caps the undo deque at kUndoDepth and clears
 * redo. undo() and redo() swap the current list with the top of the other stack.
 */
#include "drawings/drawing_list.h"

namespace pv {

void DrawingList::remember(std::vector<Drawing> before) {
  m_undo.push_back(std::move(before));
  if (m_undo.size() > kUndoDepth) m_undo.pop_front();
  m_redo.clear();
}

bool DrawingList::add(Drawing drawing) {
  remember(m_drawings);
  const bool dropped = m_drawings.size() >= kMaxDrawings;
  // Keeps only the newest kMaxDrawings - 1, so the list holds exactly kMaxDrawings after the
  // append.
  if (dropped) m_drawings.erase(m_drawings.begin(), m_drawings.end() - static_cast<std::ptrdiff_t>(kMaxDrawings - 1));
  m_drawings.push_back(std::move(drawing));
  return dropped;
}

void DrawingList::changed(size_t index, Drawing now, const Drawing& before) {
  if (index >= m_drawings.size()) return;
  // The undo snapshot is the current list with this slot set back to `before`, so undo restores
  // the pre-edit drawing whatever the slot holds now.
  std::vector<Drawing> previous = m_drawings;
  previous[index] = before;
  remember(std::move(previous));
  m_drawings[index] = std::move(now);
}

void DrawingList::remove(size_t index) {
  if (index >= m_drawings.size()) return;
  remember(m_drawings);
  m_drawings.erase(m_drawings.begin() + static_cast<std::ptrdiff_t>(index));
}

void DrawingList::removeAll() {
  if (m_drawings.empty()) return;
  remember(m_drawings);
  m_drawings.clear();
}

bool DrawingList::undo() {
  if (m_undo.empty()) return false;
  m_redo.push_back(std::move(m_drawings));
  m_drawings = std::move(m_undo.back());
  m_undo.pop_back();
  return true;
}

bool DrawingList::redo() {
  if (m_redo.empty()) return false;
  // Pushes straight onto m_undo without remember(), so neither the depth cap nor the redo clearing
  // happens here.
  m_undo.push_back(std::move(m_drawings));
  m_drawings = std::move(m_redo.back());
  m_redo.pop_back();
  return true;
}

void DrawingList::reset(std::vector<Drawing> drawings) {
  m_drawings = std::move(drawings);
  m_undo.clear();
  m_redo.clear();
}

}  // namespace pv
