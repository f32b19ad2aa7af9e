/*
 * Connects one chart document's drawings to the settings store and to the view. followSymbol loads
 * the list saved under the document's symbol. The editing methods change it through the placer,
 * the drag and the list's undo history, and call save when the list changed. save writes the list
 * under the symbol and hands a copy to every other live instance showing the same symbol. A
 * process-wide registry, filled by the constructor and emptied by the destructor, lets save find
 * those instances. Most editing methods end by calling the changed callback.
 */
#include "chart/ui/chart_drawings.h"

#include "chart/chart_defaults.h"
#include "chart/chart_doc.h"
#include "chart/chart_format.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_paint_kit.h"
#include "drawings/drawing_edits.h"
#include "drawings/drawing_text.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"

#include <QFontMetricsF>

#include <algorithm>

namespace pv {
namespace {

// Every live instance is listed here so save can reach the others; the destructor removes its
// entry, so the list never keeps a destroyed instance.
std::vector<ChartDrawings*>& openDrawings() {
  static std::vector<ChartDrawings*> all;
  return all;
}

}  // namespace

DrawingFonts::DrawingFonts(double scale)
    : regular(chartFont(11 * scale, false)), bold(chartFont(11.5 * scale, true)), large(chartFont(14 * scale, false)) {}

const QFont& DrawingFonts::operator[](LabelFont font) const {
  switch (font) {
    case LabelFont::kBold: return bold;
    case LabelFont::kLarge: return large;
    // kRegular and any other value get the regular font.
    default: return regular;
  }
}

ChartDrawings::ChartDrawings(const CChartDoc& doc, SettingsStore& settings, std::function<void()> changed)
    : m_doc(doc), m_settings(settings), m_changed(std::move(changed)) {
  openDrawings().push_back(this);
}

ChartDrawings::~ChartDrawings() { std::erase(openDrawings(), this); }

void ChartDrawings::followSymbol() {
  // The same symbol returns early and keeps selection and placing; a new symbol first cancels any
  // placing, dragging and selection, and an empty symbol gets an empty list without reading the
  // settings.
  if (m_doc.symbol() == m_symbol) return;
  m_symbol = m_doc.symbol();
  cancelAll();
  m_list.reset(m_symbol.empty() ? std::vector<Drawing>()
                                : readDrawings(m_settings.text(kChartDrawingsSection, m_symbol)));
}

// Any comparison, or no symbol at all, turns drawings off.
bool ChartDrawings::available() const { return m_doc.comparisons().empty() && !m_doc.symbol().empty(); }

bool ChartDrawings::magnet(bool ctrlHeld) const {
  return magnetActive(m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0, ctrlHeld);
}

DrawingPlot ChartDrawings::plot(const ChartLayout& layout) const {
  DrawingPlot plot;
  plot.left = layout.pricePane.left();
  plot.right = layout.pricePane.right();
  plot.top = layout.pricePane.top();
  plot.bottom = layout.pricePane.bottom();
  // Keeps the slot width positive when the layout reports none.
  plot.slotWidth = layout.slotWidth > 0 ? layout.slotWidth : 1;
  plot.first = layout.first;
  if (const QuoteSeries* series = m_doc.series().get()) plot.bars = series->bars;
  const int interval = m_doc.settings().interval;
  // An interval outside the table falls back to entry 5.
  plot.intervalSeconds =
      IntervalTable[static_cast<std::size_t>(
                        interval >= 0 && interval < static_cast<int>(IntervalTable.size()) ? interval : 5)]
          .seconds;
  // The price pane is the one with no indicator; if none matches, the plot keeps its default
  // range.
  for (const PaneRegion& pane : layout.panes)
    if (pane.indicator < 0) {
      plot.low = pane.min;
      plot.high = pane.max;
      plot.log = pane.log;
    }
  return plot;
}

DrawingTexts ChartDrawings::texts() const {
  DrawingTexts texts;
  texts.price = [](double value) { return priceText(value); };
  const SharedQuoteSeries series = m_doc.series();
  const bool intraday = isIntradayInterval(m_doc.settings().interval);
  // The lambda keeps the series handle and the intraday flag as they are when texts() runs; a null
  // handle gives empty text.
  texts.barTime = [series, intraday](std::int64_t time) {
    return series ? barDateText(*series, time, intraday) : std::string();
  };
  return texts;
}

MeasureLabel ChartDrawings::measure() const {
  // The fonts are built once, at scale 1, inside the returned lambda; each call measures the
  // text's bounding box in the font asked for.
  return [fonts = DrawingFonts(1)](const std::string& text, LabelFont font) {
    const QRectF box = QFontMetricsF(fonts[font]).boundingRect(QRectF(), Qt::AlignLeft, QString::fromStdString(text));
    return LabelSize{box.width(), box.height()};
  };
}

void ChartDrawings::selectTool(int tool, bool toggle) {
  m_drag.cancel();
  m_selected = -1;
  // Only when the placer reports true is the tool remembered as its group's shown tool, and the
  // setting is rewritten only when that tool differs.
  if (m_placer.selectTool(tool, toggle)) {
    m_hidden = false;
    std::vector<int> shown = shownGroupTools(m_settings.text(kChartSettingsSection, "DrawGroupTools"));
    const auto group = static_cast<std::size_t>(drawingTools()[static_cast<std::size_t>(tool)].group);
    if (group < shown.size() && shown[group] != tool) {
      shown[group] = tool;
      m_settings.writeText(kChartSettingsSection, "DrawGroupTools", groupToolsSetting(shown));
    }
  }
  m_changed();
}

void ChartDrawings::placed(PlaceOutcome outcome, const std::function<std::optional<std::string>()>& askNote) {
  if (outcome.kind == PlaceOutcome::kNeedsNote) {
    const std::optional<std::string> text = askNote();
    // A cancelled note leaves an empty outcome, so nothing is stored.
    outcome = text ? m_placer.addNote(m_list, *text) : PlaceOutcome{};
    if (!text) m_placer.cancel();
  }
  if (outcome.kind == PlaceOutcome::kAdded) {
    m_selected = static_cast<int>(outcome.index);
    m_hidden = false;
    save();
    // Set after save, because save clears this flag.
    m_droppedOldest = outcome.droppedOldest;
  }
  m_changed();
}

void ChartDrawings::endDrag() {
  // Saves only when the drag's end reports a change; the callback runs either way.
  if (m_drag.end(m_list)) save();
  m_changed();
}

void ChartDrawings::deleteSelected() {
  // No selection (-1) or a stale index does nothing.
  if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_list.size()) return;
  m_list.remove(static_cast<std::size_t>(m_selected));
  m_selected = -1;
  save();
  m_changed();
}

void ChartDrawings::undo() {
  // Ignored while a placement or a drag is in progress, and when the history has nothing to undo.
  if (m_placer.placing() || m_drag.active() || !m_list.undo()) return;
  m_selected = -1;
  save();
  m_changed();
}

void ChartDrawings::redo() {
  if (m_placer.placing() || m_drag.active() || !m_list.redo()) return;
  m_selected = -1;
  save();
  m_changed();
}

void ChartDrawings::removeAll() {
  if (m_list.empty()) return;
  cancelAll();
  m_list.removeAll();
  save();
  m_changed();
}

void ChartDrawings::setHidden(bool hidden) {
  cancelAll();
  m_hidden = hidden;
  m_changed();
}

void ChartDrawings::editNote(std::size_t index, std::string_view text) {
  if (pv::editNote(m_list, index, text) == NoteEdit::kUnchanged) return;
  m_selected = -1;
  save();
  m_changed();
}

void ChartDrawings::cancelAll() {
  m_placer.cancel();
  m_placer.selectTool(kDrawingToolCount, false);
  m_drag.cancel();
  m_selected = -1;
  m_droppedOldest = false;
}

void ChartDrawings::save() {
  // Every save clears the flag; placed sets it again afterwards.
  m_droppedOldest = false;
  if (m_symbol.empty()) return;
  const std::string text = writeDrawings(m_list.drawings());
  // An empty serialised list removes the symbol's entry instead of storing an empty value.
  if (text.empty())
    m_settings.remove(kChartDrawingsSection, m_symbol);
  else
    m_settings.writeText(kChartDrawingsSection, m_symbol, text);
  // take does not call save, so handing the list on cannot loop back; the other instances lose
  // their own placing and selection.
  for (ChartDrawings* other : openDrawings())
    if (other != this && other->m_symbol == m_symbol) other->take(m_list.drawings());
}

void ChartDrawings::take(std::vector<Drawing> drawings) {
  cancelAll();
  m_list.reset(std::move(drawings));
  m_changed();
}

}  // namespace pv
