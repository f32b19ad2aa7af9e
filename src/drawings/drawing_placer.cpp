/*
 * Drives the click-by-click placing of a new drawing. selectTool chooses the tool, addClickPoint
 * records each click and moveTo moves the preview point; finish or finishPath then hands the
 * drawing to a DrawingList. After the first click of a multi-click tool, m_drawing's last point is
 * the preview that follows the mouse. A Text Note waits in m_note until addNote receives its text.
 */
#include "drawings/drawing_placer.h"

#include "drawings/drawing_edits.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_tools.h"
#include "drawings/position_figures.h"

#include <algorithm>

namespace pv {

bool DrawingPlacer::selectTool(int tool, bool toggle) {
  cancel();
  m_note.reset();
  // A tool outside the known range, or the active tool chosen again with toggle, leaves no tool.
  if (tool < 0 || tool >= kDrawingToolCount || (toggle && tool == m_tool)) tool = -1;
  m_tool = tool;
  return m_tool >= 0;
}

void DrawingPlacer::cancel() {
  m_clicks = 0;
  m_drawing = {};
}

void DrawingPlacer::setPreview(double x, double y, const DrawingPlot& plot, bool magnet) {
  // The channel's third click sets its offset and adds no point, so it keeps two points.
  if (m_drawing.type == kParallelChannel && m_clicks >= 2)
    m_drawing.value1 = plot.channelOffset(m_drawing.points[0], m_drawing.points[1], x, y);
  else
    m_drawing.points.back() = plot.toChartPoint(x, y, magnet);
}

bool DrawingPlacer::addClickPoint(double x, double y, const DrawingPlot& plot, bool magnet) {
  if (m_tool < 0) return false;
  const DrawingTool& tool = drawingTools()[static_cast<size_t>(m_tool)];
  if (m_clicks == 0) {
    m_drawing = {};
    m_drawing.type = m_tool;
    m_drawing.points = {plot.toChartPoint(x, y, magnet)};
    m_clicks = 1;
    // A one-click tool is complete at once; other tools get a copy of the first point as their
    // preview.
    if (tool.clicks == 1) return true;
    m_drawing.points.push_back(m_drawing.points.back());
    return false;
  }
  setPreview(x, y, plot, magnet);
  ++m_clicks;
  // The channel needs three clicks but stores only two points.
  if (m_tool == kParallelChannel) return m_clicks >= 3;
  // A path also stops at kMaxDrawingPoints; otherwise a new preview point is appended for the next
  // click.
  if (m_clicks == tool.clicks || (m_tool == kPath && m_drawing.points.size() >= kMaxDrawingPoints)) return true;
  m_drawing.points.push_back(m_drawing.points.back());
  return false;
}

void DrawingPlacer::moveTo(double x, double y, const DrawingPlot& plot, bool magnet) {
  // A one-click tool has a single placed point, so this guard keeps it from following the mouse.
  if (m_clicks > 0 && m_drawing.points.size() >= 2) setPreview(x, y, plot, magnet);
}

PlaceOutcome DrawingPlacer::finish(DrawingList& list) {
  Drawing d = std::move(m_drawing);
  const bool started = m_clicks > 0;
  cancel();
  // The tool is deselected even when nothing was placed.
  m_tool = -1;
  if (!started) return {};
  if (d.type == kLongPosition || d.type == kShortPosition) completePosition(d);
  normalizeDrawing(d);
  // A degenerate drawing, whose points all coincide, is dropped.
  if (allPointsSame(d)) return {};
  if (d.type == kTextNote) {
    m_note = std::move(d);
    return {PlaceOutcome::kNeedsNote};
  }
  const bool dropped = list.add(std::move(d));
  return {PlaceOutcome::kAdded, list.size() - 1, dropped};
}

PlaceOutcome DrawingPlacer::finishPath(DrawingList& list) {
  if (m_tool != kPath || m_clicks == 0) return {};
  std::vector<ChartPoint>& points = m_drawing.points;
  points.pop_back();
  // Drops the preview, then merges runs of equal neighbouring points. Example: A, A, B plus the
  // preview becomes A, B.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 2) {
    selectTool(-1, false);
    return {};
  }
  return finish(list);
}

PlaceOutcome DrawingPlacer::addNote(DrawingList& list, std::string_view text) {
  if (!m_note) return {};
  Drawing d = std::move(*m_note);
  m_note.reset();
  d.text = noteText(text);
  // Text that is empty after stripping discards the note.
  if (d.text.empty()) return {};
  normalizeDrawing(d);
  const bool dropped = list.add(std::move(d));
  return {PlaceOutcome::kAdded, list.size() - 1, dropped};
}

std::string DrawingPlacer::prompt() const { return m_tool < 0 ? std::string() : clickPrompt(m_tool, m_clicks); }

}  // namespace pv
