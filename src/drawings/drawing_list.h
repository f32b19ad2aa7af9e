#pragma once
#include "drawings/drawing.h"

#include <deque>
#include <vector>

namespace pv {

// A symbol's drawings with the undo history of one chart document: every change keeps a copy of
// the whole list from before it (the newest 50), and what undo took back can be redone until the
// next change.
class DrawingList {
 public:
  static constexpr size_t kUndoDepth = 50;

  const std::vector<Drawing>& drawings() const { return m_drawings; }
  bool empty() const { return m_drawings.empty(); }
  size_t size() const { return m_drawings.size(); }

  // Appends a finished drawing; true when the oldest one had to go to stay within 500.
  bool add(Drawing drawing);
  // Stores an edited drawing (a drag, a new note) whose state before the edit was `before`.
  void changed(size_t index, Drawing now, const Drawing& before);
  void remove(size_t index);
  void removeAll();
  bool undo();
  bool redo();
  bool canUndo() const { return !m_undo.empty(); }
  bool canRedo() const { return !m_redo.empty(); }
  // A list read from the settings, or saved by another document of the symbol: no history.
  void reset(std::vector<Drawing> drawings);

 private:
  void remember(std::vector<Drawing> before);

  std::vector<Drawing> m_drawings;
  std::deque<std::vector<Drawing>> m_undo;
  std::vector<std::vector<Drawing>> m_redo;
};

}  // namespace pv
