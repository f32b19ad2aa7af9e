#pragma once
#include "accounting/position_cache.h"
#include "app/app_context.h"
#include "model/app_settings.h"
#include "model/background_job.h"
#include "model/background_save.h"
#include "model/background_work.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "platform/qt_user_notifier.h"
#include "platform/single_instance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace pv {

class CMainFrame;
class ChartDataLoader;
class HttpClient;
class UiDispatcher;
class SettingsStore;
class SignupManager;
class SymbolDirectoryRefresher;

// The life of the process: one instance, settings, the data, the main window and the splash
// on the way in; waiting for background work and saving what is unsaved on the way out.
class CPortfolioApp final : public QObject {
  Q_OBJECT

 public:
  // Without a store of its own the program uses QSettings ("Brindlecote", "Pennyvale"); without
  // an instance name it is one instance per data folder. Tests give their instances a name of
  // their own so that they do not meet each other.
  explicit CPortfolioApp(SettingsStore* settings = nullptr, const QString& instanceName = {},
                         QObject* parent = nullptr);
  ~CPortfolioApp() override;

  // False when another instance runs (it was asked to come forward) or no window could be made.
  bool start(const QStringList& arguments);
  void exit();
  // Returns once every save handed to the background has been written.
  void finishSaves();

  CMainFrame* mainFrame() const { return m_frame.get(); }
  QWidget* splash() const;
  DataStore& store() { return m_store; }
  QuoteTable& quotes() { return m_quotes; }
  bool firstRun() const { return m_firstRun; }
  // The HTTPS client the program's workers use; by default the process's own, configured from
  // the settings at start. Tests hand in one that talks to a local server.
  void setHttpClient(std::shared_ptr<HttpClient> client) { m_http = std::move(client); }

 private:
  // Connects the store's company names to the symbol directory, publishes the local directory
  // and keeps it current: a download when stale, at start and at each hourly check.
  void startSymbolDirectory();
  // A downloaded directory arrived: names it knows now fill the gaps in the data.
  void symbolDirectoryPublished();
  // Reads the chart defaults and starts the chart loader, before any chart can be created.
  void startCharts();
  // The newsletter's stored choices, read before the main window exists.
  void loadSignup();

  std::unique_ptr<SettingsStore> m_ownSettings;
  SettingsStore& m_settings;
  AppSettings m_appSettings;
  DataStore m_store;
  PositionCache m_positions{m_store};
  // After the store, so that it goes first: its last save ends while the store still lives.
  std::unique_ptr<BackgroundSaver> m_saver;
  QuoteTable m_quotes;
  BackgroundWork m_work;
  std::shared_ptr<HttpClient> m_http;
  QtUserNotifier m_notifier;
  SingleInstance m_instance;
  bool m_firstRun = false;
  ReceiverToken m_receiver = makeReceiverToken();
  std::unique_ptr<SymbolDirectoryRefresher> m_symbols;
  // The chart loader outlives the windows that listen to it.
  std::unique_ptr<UiDispatcher> m_chartUi;
  std::unique_ptr<ChartDataLoader> m_chartLoader;
  std::unique_ptr<SignupManager> m_signup;
  std::unique_ptr<AppContext> m_context;
  std::unique_ptr<CMainFrame> m_frame;
  QPointer<QWidget> m_splash;
};

}  // namespace pv
