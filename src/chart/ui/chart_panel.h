#pragma once
#include <string>

class QWidget;

namespace pv {

class CChartView;
class SettingsStore;

// Creates the chart panel's view for `symbol` (the stored symbol when empty) with the stored
// settings, comparisons and window; null when the program has no chart loader.
CChartView* CreateChartPanel(QWidget* parent, SettingsStore& settings, const std::string& symbol);
// Stores the panel's symbol, comparisons, settings and visible window.
void SaveChartPanel(SettingsStore& settings, const CChartView& view);

}  // namespace pv
