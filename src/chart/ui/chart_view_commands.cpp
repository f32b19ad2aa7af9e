// The chart view's commands: the toolbar's buttons, the menus' commands, the symbol dialogs,
// the settings dialog and printing.
#include "chart/ui/chart_view.h"

#include "chart/chart_defaults.h"
#include "chart/chart_symbols.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_commands.h"
#include "chart/ui/chart_print.h"
#include "chart/ui/chart_settings_dlg.h"
#include "chart/ui/new_chart_dlg.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"

#include <QDesktopServices>
#include <QUrl>

namespace pv {

// Carries out a click on a hit region of the chart's bars of buttons; values from the hit that lie
// out of range are replaced before they reach the document or settings.
void CChartView::click(const HitRegion& hit) {
  ChartSettings& settings = m_doc->viewSettings();
  switch (hit.kind) {
    case kHitSymbol: changeSymbol(); break;
    case kHitCompare: compareWith(); break;
    // An interval value above 7 falls back to 5, a style above 5 to candles, and a range above 10
    // to 6.
    case kHitInterval: m_doc->SetInterval(hit.value > 7 ? 5 : hit.value); break;
    case kHitStyle:
      settings.style = hit.value > 5 ? kStyleCandles : hit.value;
      redraw();
      break;
    case kHitIndicators: {
      const QRectF r = hit.rect;
      showIndicatorMenu(mapToGlobal(QPoint(static_cast<int>(r.left()), static_cast<int>(r.bottom()))));
      break;
    }
    case kHitGear: openSettings(); break;
    case kHitRange: m_doc->SetRange(hit.value > 10 ? 6 : hit.value); break;
    case kHitLog:
      settings.logScale = !settings.logScale;
      redraw();
      break;
    case kHitPencil: flipDrawBar(); break;
    // A negative tool value passes kDrawingToolCount with false, the same call drawBarChanged uses
    // to leave no tool chosen.
    case kHitTool: m_drawings->selectTool(hit.value < 0 ? kDrawingToolCount : hit.value, hit.value >= 0); break;
    case kHitToolGroup:
      showToolGroupMenu(hit.value,
                        mapToGlobal(QPoint(static_cast<int>(hit.rect.left()), static_cast<int>(hit.rect.bottom()))));
      break;
    case kHitMagnet:
      // The magnet is a number in the settings store rather than in the chart's settings: any
      // nonzero value reads as on and is written back as 0, otherwise 1 is written.
      m_settings.writeNumber(kChartSettingsSection, "DrawMagnet",
                             m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0 ? 0 : 1);
      redraw();
      break;
    case kHitShowDrawings: runCommand(kChartShowDrawings); break;
    case kHitRemoveDrawings: runCommand(kChartRemoveDrawings); break;
    case kHitBrand: QDesktopServices::openUrl(QUrl(m_brand.address)); break;
    case kHitOverflow:
      showOverflowMenu(hit.value,
                       mapToGlobal(QPoint(static_cast<int>(hit.rect.left()), static_cast<int>(hit.rect.bottom()))));
      break;
    default: break;
  }
}

void CChartView::flipDrawBar() {
  ChartSettings& settings = m_doc->viewSettings();
  settings.drawBar = !settings.drawBar;
  drawBarChanged();
}

void CChartView::changeSymbol() {
  CNewChartDlg dialog(CNewChartDlg::Mode::changeSymbol, m_doc->symbol(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // One chart only: each further symbol replaces the one before, so the chart ends on the last.
  for (const std::string& symbol : ParseSymbolList(dialog.text())) m_doc->SetSymbol(symbol);
}

// Unlike changeSymbol, each parsed symbol is added, so several comparisons can come from one
// entry.
void CChartView::compareWith() {
  CNewChartDlg dialog(CNewChartDlg::Mode::compare, m_doc->symbol(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  for (const std::string& symbol : ParseSymbolList(dialog.text())) m_doc->AddComparison(symbol);
}

void CChartView::openSettings() {
  CSettingsDlg dialog(m_settings, m_doc.get(), this);
  dialog.exec();
}

// Flips the indicator on this chart and, when the stored defaults now differ for it, saves the
// defaults with only that indicator changed, so new charts open with it too; the rest of the
// defaults stay as they were.
void CChartView::toggleIndicator(int index) {
  const auto id = static_cast<IndicatorId>(index);
  ChartSettings& s = m_doc->viewSettings();
  s.setOn(id, !s.isOn(id));
  ChartDefaults& defaults = chartDefaults();
  if (defaults.settings.isOn(id) != s.isOn(id)) {
    ChartSettings changed = defaults.settings;
    changed.setOn(id, s.isOn(id));
    SaveChartDefaults(defaults, m_settings, changed, m_doc->now());
  }
  redraw();
}

void CChartView::printChart() {
  if (!hasBars()) return;
  // The window is placed here as paint would, since printing can come before a paint has set it
  // for the current series.
  placeWindow();
  PrintChart(this, scene(), chartDefaults().print);
}

void CChartView::runCommand(int command) {
  // Style, log scale and events are changed in place on the view's settings and then redrawn,
  // while interval and range go through the document.
  ChartSettings& s = m_doc->viewSettings();
  // Commands are ranges checked in turn: kChartInterval + 2 calls SetInterval(2); a number in no
  // range falls to the switch, whose default ignores it.
  if (command >= kChartIndicator && command < kChartIndicator + static_cast<int>(kIndicatorCount)) {
    toggleIndicator(command - kChartIndicator);
    return;
  }
  if (command >= kChartInterval && command < kChartInterval + static_cast<int>(IntervalTable.size())) {
    m_doc->SetInterval(command - kChartInterval);
    return;
  }
  if (command >= kChartRange && command < kChartRange + static_cast<int>(RangeTable.size())) {
    m_doc->SetRange(command - kChartRange);
    return;
  }
  if (command >= kChartStyle && command < kChartStyle + kStyleCount) {
    s.style = command - kChartStyle;
    redraw();
    return;
  }
  switch (command) {
    case kChartRefresh: m_doc->Refresh(); break;
    case kChartLogScale:
      s.logScale = !s.logScale;
      redraw();
      break;
    case kChartEvents:
      s.events = !s.events;
      redraw();
      break;
    case kChartRemoveComparisons: m_doc->RemoveComparisons(); break;
    case kChartSettingsCommand: openSettings(); break;
    case kChartShowDrawings: m_drawings->setHidden(!m_drawings->hidden()); break;
    case kChartRemoveDrawings: askRemoveAllDrawings(); break;
    case kChartPrint: printChart(); break;
    case kChartTrades:
      // The trades setting belongs to the panel in the settings store, not to this chart's
      // settings.
      setPanelShowsTrades(m_settings, !panelShowsTrades(m_settings));
      redraw();
      break;
    default: break;
  }
}

}  // namespace pv
