#pragma once

namespace pv {

struct AppSettings;
class DataStore;
class QtUserNotifier;
class QuoteTable;
class SettingsStore;

// The process-wide objects the windows work on; all of them live on the UI thread.
struct AppContext {
  DataStore& store;
  SettingsStore& settings;
  AppSettings& appSettings;
  QtUserNotifier& notifier;
  QuoteTable& quotes;
  bool firstRun = false;
};

}  // namespace pv
