/*
 * Reads and writes the AppSettings fields as numbers in the settings section of a SettingsStore.
 * Whole-number fields are range-checked on load and true/false fields are read as nonzero. Any
 * value that is missing or out of range keeps the value that a freshly built AppSettings gives it.
 */
#include "model/app_settings.h"

#include "model/settings_store.h"

#include <cstdint>

namespace pv {
namespace {

int rangedNumber(const SettingsStore& store, const char* name, int fallback, int low, int high) {
  const auto value = store.readNumber(kSettingsSection, name);
  // The stored value is unsigned, so it is compared with high before any cast. For example,
  // 4000000000 is above 240 and falls back, where as an int it could turn negative. A
  // RefreshMinutes of 300 likewise gives the fallback 5.
  if (!value || *value > static_cast<std::uint32_t>(high) || static_cast<int>(*value) < low) return fallback;
  return static_cast<int>(*value);
}

bool flag(const SettingsStore& store, const char* name, bool fallback) {
  const auto value = store.readNumber(kSettingsSection, name);
  return value ? *value != 0 : fallback;
}

}  // namespace

void AppSettings::load(const SettingsStore& store) {
  // The fallbacks come from a fresh object, so they are exactly the member initialisers.
  const AppSettings defaults;
  refreshMinutes = rangedNumber(store, "RefreshMinutes", defaults.refreshMinutes, 0, 240);
  dataFeed = rangedNumber(store, "DataFeed", defaults.dataFeed, 0, 2);
  marketHoursOnly = flag(store, "MarketHoursOnly", defaults.marketHoursOnly);
  alertSound = flag(store, "AlertSound", defaults.alertSound);
  alertPopup = flag(store, "AlertPopup", defaults.alertPopup);
  showClosed = flag(store, "ShowClosed", defaults.showClosed);
  groupByCategory = flag(store, "GroupByCategory", defaults.groupByCategory);
  confirmDelete = flag(store, "ConfirmDelete", defaults.confirmDelete);
  minimizeToTray = flag(store, "MinimizeToTray", defaults.minimizeToTray);
  colorMode = rangedNumber(store, "ColorMode", defaults.colorMode, 0, 2);
}

void AppSettings::save(SettingsStore& store) const {
  const auto put = [&](const char* name, int value) {
    store.writeNumber(kSettingsSection, name, static_cast<std::uint32_t>(value));
  };
  put("RefreshMinutes", refreshMinutes);
  put("DataFeed", dataFeed);
  put("MarketHoursOnly", marketHoursOnly ? 1 : 0);
  put("AlertSound", alertSound ? 1 : 0);
  put("AlertPopup", alertPopup ? 1 : 0);
  put("ShowClosed", showClosed ? 1 : 0);
  put("GroupByCategory", groupByCategory ? 1 : 0);
  put("ConfirmDelete", confirmDelete ? 1 : 0);
  put("MinimizeToTray", minimizeToTray ? 1 : 0);
  put("ColorMode", colorMode);
}

}  // namespace pv
