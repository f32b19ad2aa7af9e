/*
 * Builds the chart panel's view from stored panel state and stores that state back. Creation loads
 * the state for `symbol`, places its symbol and settings in the shared chart defaults as pending
 * values, and builds a new document from those defaults. It then wraps the document in a view,
 * records the view's document in the defaults and runs the initial update. Comparisons and the
 * stored window are applied only after that.
 */
#include "chart/ui/chart_panel.h"

#include "chart/chart_defaults.h"
#include "chart/ui/chart_view.h"
#include "model/day_number.h"

namespace pv {

CChartView* CreateChartPanel(QWidget* parent, SettingsStore& settings, const std::string& symbol) {
  ChartDefaults& defaults = chartDefaults();
  if (!defaults.loader) return nullptr;
  const ChartPanelState state = loadChartPanel(defaults, settings, symbol, unixNow());
  defaults.pendingSymbol = state.symbol;
  defaults.pendingSettings = state.settings;
  auto doc = std::make_unique<CChartDoc>(unixNow);
  doc->OnNewDocument(defaults);
  auto* view = new CChartView(std::move(doc), *defaults.loader, settings, parent);
  defaults.panelDoc = &view->doc();
  view->OnInitialUpdate();
  for (const std::string& comparison : state.comparisons) view->doc().AddComparison(comparison);
  // A restoredCount of zero leaves the window that OnInitialUpdate chose.
  if (state.restoredCount > 0) view->restoreWindow(state.restoredCount, state.restoredRight);
  return view;
}

void SaveChartPanel(SettingsStore& settings, const CChartView& view) { SaveChartPanel(settings, view.panelState()); }

}  // namespace pv
