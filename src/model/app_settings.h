#pragma once

namespace pv {

class SettingsStore;

// The ten values of the settings section "Settings".
struct AppSettings {
  int refreshMinutes = 5;     // 0..240; 0 = only on request
  int dataFeed = 0;           // 0 automatic, 1 Real Time #1 only, 2 Real Time #2 only
  bool marketHoursOnly = true;
  bool alertSound = true;
  bool alertPopup = true;
  bool showClosed = false;
  bool groupByCategory = true;
  bool confirmDelete = true;
  bool minimizeToTray = false;
  int colorMode = 0;          // 0 same as the system, 1 light, 2 dark

  // Missing or out-of-range values take their defaults.
  void load(const SettingsStore& store);
  void save(SettingsStore& store) const;
};

inline constexpr const char* kSettingsSection = "Settings";

}  // namespace pv
