#pragma once
#include "chart/ui/chart_painter.h"
#include "drawings/drawing_drag.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_placer.h"
#include "drawings/drawing_shapes.h"

#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class CChartDoc;
class SettingsStore;

inline constexpr const char* kChartDrawingsSection = "Chart Drawings";

// The labels' fonts at one scale.
struct DrawingFonts {
  explicit DrawingFonts(double scale);
  const QFont& operator[](LabelFont font) const;
  QFont regular, bold, large;
};

// One chart document's drawings of its symbol with the view's placing, selection and dragging.
// Every open instance of a symbol shows the same list: saving hands it to the others.
class ChartDrawings final : public ChartDrawingLayer {
 public:
  ChartDrawings(const CChartDoc& doc, SettingsStore& settings, std::function<void()> changed);
  ~ChartDrawings() override;
  ChartDrawings(const ChartDrawings&) = delete;
  ChartDrawings& operator=(const ChartDrawings&) = delete;

  void paintDrawings(QPainter& painter, const ChartLayout& layout, bool printing) override;
  double paintRow(QPainter& painter, const QRectF& row, ChartLayout& layout) override;

  // Reads the symbol's drawings when the document's symbol is not the one shown; ends placing.
  void followSymbol();
  // Drawings take no input and are not painted while comparisons are shown.
  bool available() const;
  bool magnet(bool ctrlHeld) const;
  DrawingPlot plot(const ChartLayout& layout) const;
  DrawingTexts texts() const;
  MeasureLabel measure() const;

  const DrawingList& list() const { return m_list; }
  DrawingPlacer& placer() { return m_placer; }
  DrawingDrag& drag() { return m_drag; }
  int selected() const { return m_selected; }
  bool hidden() const { return m_hidden; }
  // The drawing row's text.
  std::string statusText() const;

  void selectTool(int tool, bool toggle);
  // Completes the placement: a path from its clicks so far, any other tool once it has them all.
  PlaceOutcome finishPlacement(bool path) { return path ? m_placer.finishPath(m_list) : m_placer.finish(m_list); }
  void select(int index) {
    m_selected = index;
    m_droppedOldest = false;
  }
  // Stores a placement's outcome; a note asks through `askNote` first.
  void placed(PlaceOutcome outcome, const std::function<std::optional<std::string>()>& askNote);
  void endDrag();
  void deleteSelected();
  void undo();
  void redo();
  void removeAll();
  void setHidden(bool hidden);
  void editNote(std::size_t index, std::string_view text);
  void cancelAll();

 private:
  void save();
  void take(std::vector<Drawing> drawings);

  const CChartDoc& m_doc;
  SettingsStore& m_settings;
  std::function<void()> m_changed;
  std::string m_symbol;
  DrawingList m_list;
  DrawingPlacer m_placer;
  DrawingDrag m_drag;
  int m_selected = -1;
  bool m_hidden = false;
  bool m_droppedOldest = false;
};

}  // namespace pv
