#pragma once
#include <memory>

namespace pv {

struct AppSettings;
class BackgroundWork;
class DataStore;
class HttpClient;
class PositionCache;
class QtUserNotifier;
class QuoteTable;
class SettingsStore;
class SignupManager;

// The process-wide objects the windows work on; all of them live on the UI thread.
struct AppContext {
  DataStore& store;
  SettingsStore& settings;
  AppSettings& appSettings;
  QtUserNotifier& notifier;
  QuoteTable& quotes;
  BackgroundWork& work;
  std::shared_ptr<HttpClient> http;
  bool firstRun = false;
  SignupManager* signup = nullptr;  // the newsletter; none in windows tested alone
  PositionCache* positions = nullptr;  // kept replays; without it every view replays afresh
};

}  // namespace pv
