#pragma once
#include "chart/chart_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace pv {

class CChartDoc;
class ChartDataLoader;
class SettingsStore;

inline constexpr const char* kChartDefaultsSection = "Chart Defaults";
inline constexpr const char* kChartSettingsSection = "Chart Settings";
inline constexpr const char* kChartPanelSection = "Chart Panel";

struct PrintOptions {
  bool onLight = true;
  bool header = true;
  bool landscape = true;
  bool operator==(const PrintOptions&) const = default;
};

// What new charts start from, one per process.
struct ChartDefaults {
  ChartSettings settings;
  PrintOptions print;
  ChartDataLoader* loader = nullptr;  // set by the program once its loader runs
  CChartDoc* panelDoc = nullptr;      // the chart panel's document while the panel exists
  // Taken once by the next document that is created.
  std::string pendingSymbol;
  std::optional<ChartSettings> pendingSettings;
  bool loaded = false;  // saving waits until the stored defaults were read
};

ChartDefaults& chartDefaults();

// Reads the defaults and the printing options; missing or malformed values keep the factory ones.
void LoadChartDefaults(ChartDefaults& defaults, const SettingsStore& store, std::int64_t now);
// Normalises a copy and, once the defaults were loaded, stores it as the defaults.
void SaveChartDefaults(ChartDefaults& defaults, SettingsStore& store, const ChartSettings& settings, std::int64_t now);
void SavePrintOptions(ChartDefaults& defaults, SettingsStore& store, const PrintOptions& options);

// The chart panel's stored state.
struct ChartPanelState {
  std::string symbol;
  ChartSettings settings;
  std::vector<std::string> comparisons;
  // The visible window to restore once, for the same interval and range; 0 = none.
  unsigned restoredCount = 0;
  unsigned restoredRight = 0;
};

// The panel's settings: the defaults overlaid with the stored "Settings" text, normalised.
ChartSettings panelSettings(const ChartDefaults& defaults, const SettingsStore& store, std::int64_t now);
// The state a new panel opens with; `symbol` wins over the stored one when not empty.
ChartPanelState loadChartPanel(const ChartDefaults& defaults, const SettingsStore& store, const std::string& symbol,
                               std::int64_t now);

// What the panel writes when it closes. `view` is present only while the visible window lies
// within the series' bars: {visible count, bars right of the window}.
struct ChartPanelSave {
  std::string symbol;
  ChartSettings settings;
  std::vector<std::string> comparisons;
  std::optional<std::pair<unsigned, unsigned>> view;
};
void SaveChartPanel(SettingsStore& store, const ChartPanelSave& state);

// Whether the panel shows the buy and sell arrows of the user's trades.
bool panelShowsTrades(const SettingsStore& store);
void setPanelShowsTrades(SettingsStore& store, bool on);

}  // namespace pv
