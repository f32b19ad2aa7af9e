/*
 * Reads and writes the chart defaults, the printing options and the chart panel's state through a
 * SettingsStore, in three sections. Defaults are read key by key, using the keys SettingsToPairs
 * gives for the current settings, then normalised. The panel stores its settings text, its symbol,
 * its comparisons as a comma list, and a "View" string that is only restored for the same interval
 * and range.
 */
#include "chart/chart_defaults.h"

#include "chart/chart_symbols.h"
#include "model/settings_store.h"
#include "model/text_utils.h"

#include <cstdio>
#include <map>

namespace pv {
namespace {

void readPrintOption(const SettingsStore& store, const char* name, bool& field) {
  // A missing value reads as 1, so each option is on unless stored as 0; any nonzero number is on.
  field = store.number(kChartSettingsSection, name, 1) != 0;
}

std::vector<std::string> splitComparisons(const std::string& text) {
  std::vector<std::string> symbols;
  std::size_t start = 0;
  // The `<=` lets the part after the last comma, or the whole text when there is no comma, be
  // read. Blank parts drop out: "A, ,B," gives A and B.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string part = trimText(text.substr(start, end - start));
    if (!part.empty()) symbols.push_back(std::move(part));
    start = end + 1;
  }
  return symbols;
}

}  // namespace

ChartDefaults& chartDefaults() {
  // One instance per process, made on the first call.
  static ChartDefaults defaults;
  return defaults;
}

void LoadChartDefaults(ChartDefaults& defaults, const SettingsStore& store, std::int64_t now) {
  std::map<std::string, std::string> pairs;
  // A key with an empty stored value is left out, so that setting keeps its current value.
  for (const auto& [key, unused] : SettingsToPairs(defaults.settings)) {
    std::string value = store.text(kChartDefaultsSection, key);
    if (!value.empty()) pairs[key] = std::move(value);
  }
  SettingsFromPairs(defaults.settings, pairs);
  NormalizeSettings(defaults.settings, now);
  readPrintOption(store, "PrintLight", defaults.print.onLight);
  readPrintOption(store, "PrintHeader", defaults.print.header);
  readPrintOption(store, "PrintLandscape", defaults.print.landscape);
  defaults.loaded = true;
}

void SaveChartDefaults(ChartDefaults& defaults, SettingsStore& store, const ChartSettings& settings, std::int64_t now) {
  ChartSettings copy = settings;
  NormalizeSettings(copy, now);
  defaults.settings = copy;
  // Before loading, only the copy in memory changes, so the factory values never overwrite stored
  // defaults that were not read yet.
  if (!defaults.loaded) return;
  for (const auto& [key, value] : SettingsToPairs(copy)) store.writeText(kChartDefaultsSection, key, value);
}

void SavePrintOptions(ChartDefaults& defaults, SettingsStore& store, const PrintOptions& options) {
  defaults.print = options;
  store.writeNumber(kChartSettingsSection, "PrintLight", options.onLight ? 1 : 0);
  store.writeNumber(kChartSettingsSection, "PrintHeader", options.header ? 1 : 0);
  store.writeNumber(kChartSettingsSection, "PrintLandscape", options.landscape ? 1 : 0);
}

ChartSettings panelSettings(const ChartDefaults& defaults, const SettingsStore& store, std::int64_t now) {
  ChartSettings settings = defaults.settings;
  const std::string stored = store.text(kChartPanelSection, "Settings");
  // The stored text overlays the defaults and is normalised afterwards.
  if (!stored.empty()) SettingsFromText(settings, stored);
  NormalizeSettings(settings, now);
  return settings;
}

ChartPanelState loadChartPanel(const ChartDefaults& defaults, const SettingsStore& store, const std::string& symbol,
                               std::int64_t now) {
  ChartPanelState state;
  state.settings = panelSettings(defaults, store, now);
  // A given symbol is trimmed and upper-cased; otherwise the stored "Symbol" is used, or "SPY"
  // when none is stored. Either way chartServiceSymbol has the last word.
  state.symbol = upperAscii(trimText(symbol));
  if (state.symbol.empty()) state.symbol = store.text(kChartPanelSection, "Symbol", "SPY");
  state.symbol = chartServiceSymbol(state.symbol);
  state.comparisons = splitComparisons(store.text(kChartPanelSection, "Compare"));
  const std::string view = store.text(kChartPanelSection, "View");
  char prefix[32];
  // "View" is "interval,range,count,right". Example: with settings 1 and 5, "1,5,120,30" restores
  // 120 bars with 30 to the right. A trailing character fills %c and makes sscanf return 3, so
  // "1,5,120,30x" is rejected, as is a count of 0.
  std::snprintf(prefix, sizeof prefix, "%d,%d,", state.settings.interval, state.settings.range);
  unsigned count = 0, right = 0;
  char extra = 0;
  if (view.starts_with(prefix) &&
      std::sscanf(view.c_str() + std::string_view(prefix).size(), "%u,%u%c", &count, &right, &extra) == 2 &&
      count > 0) {
    state.restoredCount = count;
    state.restoredRight = right;
  }
  return state;
}

void SaveChartPanel(SettingsStore& store, const ChartPanelSave& state) {
  store.writeText(kChartPanelSection, "Settings", SettingsToText(state.settings));
  // An empty symbol leaves the stored one in place.
  if (!state.symbol.empty()) store.writeText(kChartPanelSection, "Symbol", state.symbol);
  std::string compare;
  for (const std::string& symbol : state.comparisons) compare += (compare.empty() ? "" : ",") + symbol;
  store.writeText(kChartPanelSection, "Compare", compare);
  // Without a view the old entry is removed, so a window from earlier bars is not restored.
  if (!state.view) {
    store.remove(kChartPanelSection, "View");
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%u,%u", state.settings.interval, state.settings.range, state.view->first,
                state.view->second);
  store.writeText(kChartPanelSection, "View", text);
}

// Shown unless stored as 0.
bool panelShowsTrades(const SettingsStore& store) { return store.number(kChartPanelSection, "Trades", 1) != 0; }

void setPanelShowsTrades(SettingsStore& store, bool on) { store.writeNumber(kChartPanelSection, "Trades", on ? 1 : 0); }

}  // namespace pv
