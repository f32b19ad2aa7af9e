#pragma once
#include "drawings/drawing.h"
#include "drawings/drawing_plot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pv {

class DrawingList;

// What finishing a placement did to the document's list.
struct PlaceOutcome {
  enum Kind { kNothing, kAdded, kNeedsNote } kind = kNothing;
  std::size_t index = 0;       // the new drawing, to select, when added
  bool droppedOldest = false;  // the list was full and lost its oldest drawing
};

// A view's placing of a new drawing by clicks. Keyboard, mouse capture, the note dialog and
// saving stay with the view; it tells this what happened and shows what it answers. Choosing a
// tool also shows hidden drawings and makes it its group's shown tool; adding selects the new
// drawing, shows the drawings and saves: the view does those.
class DrawingPlacer {
 public:
  int activeTool() const { return m_tool; }
  bool placing() const { return m_clicks > 0; }
  int clicks() const { return m_clicks; }
  // The drawing being placed with its preview point.
  const Drawing& drawing() const { return m_drawing; }

  // Abandons any placement; `tool` of 26 or more, or the active one again with `toggle`, means
  // none. True when a tool is active afterwards.
  bool selectTool(int tool, bool toggle);
  // A click at (x, y); true when the drawing has all its clicks and finish() should follow.
  bool addClickPoint(double x, double y, const DrawingPlot& plot, bool magnet);
  // The preview point follows the mouse; for the channel's third click, its width.
  void moveTo(double x, double y, const DrawingPlot& plot, bool magnet);
  // Adds the completed drawing to `list` and deselects the tool. A note goes to pendingNote()
  // first: the view asks for its text and calls addNote().
  PlaceOutcome finish(DrawingList& list);
  // Double-click, Enter or right click on a path: its points without the preview, duplicates
  // merged, kept with two or more.
  PlaceOutcome finishPath(DrawingList& list);
  void cancel();
  const std::optional<Drawing>& pendingNote() const { return m_note; }
  // The note with its text, carriage returns removed; nothing when the text is empty.
  PlaceOutcome addNote(DrawingList& list, std::string_view text);
  // What the next click does, for the drawing row.
  std::string prompt() const;

 private:
  void setPreview(double x, double y, const DrawingPlot& plot, bool magnet);

  int m_tool = -1;
  int m_clicks = 0;
  Drawing m_drawing;
  std::optional<Drawing> m_note;
};

}  // namespace pv
