/*
 * Runs the process from start to exit. start claims the single instance, loads settings and data,
 * and wires background saving, the HTTP client, the symbol directory, the chart loader and the
 * signup state. It then builds the context and main window, and either queues an import or shows a
 * splash. The helpers capture m_http and fill members the AppContext refers to, so they run before
 * the context is made. exit stops the loader and signup worker, waits briefly for background work,
 * then saves; the destructor drops the window first and clears the loader and global search hooks.
 */
#include "app/portfolio_app.h"

#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/right_view.h"
#include "app/splash_wnd.h"
#include "chart/chart_cache.h"
#include "chart/chart_defaults.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "chart/ui/new_chart_dlg.h"
#include "model/app_paths.h"
#include "model/background_work.h"
#include "model/day_number.h"
#include "model/startup_load.h"
#include "net/http_client.h"
#include "net/quote_cache.h"
#include "net/service_hosts.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_ui_dispatcher.h"
#include "signup/signup_manager.h"
#include "symbols/directory_refresh.h"
#include "symbols/symbol_directory_state.h"
#include "symbols/symbol_lookup.h"
#include "symbols/ui/symbol_search_dlg.h"
#include "symbols/ui/symbol_suggest.h"
#include "widgets/print_setup.h"

#include <QCoreApplication>
#include <QDate>
#include <QOperatingSystemVersion>
#include <QTimer>

#include <QGuiApplication>
#include <QSessionManager>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pv {

// m_ownSettings is declared before m_settings, so when no store is given the reference binds to an
// object that is already built.
CPortfolioApp::CPortfolioApp(SettingsStore* settings, const QString& instanceName, QObject* parent)
    : QObject(parent),
      m_ownSettings(settings ? nullptr : std::make_unique<QtSettingsStore>()),
      m_settings(settings ? *settings : *m_ownSettings),
      m_instance(instanceName) {}

CPortfolioApp::~CPortfolioApp() {
  // The window is destroyed first, so nothing listening to the chart loader remains when it stops.
  m_frame.reset();
  if (m_chartLoader) {
    ChartDefaults& defaults = chartDefaults();
    // The shared defaults keep a raw pointer; it is cleared only when it still points at this
    // loader.
    if (defaults.loader == m_chartLoader.get()) defaults.loader = nullptr;
    m_chartLoader->StopLoader();
  }
  setOnlineSymbolLookup({});  // its worker count and dispatcher end with this object
  // The chart search lambda captures this, so it is cleared before the object is gone.
  setChartSymbolSearch({});
}

namespace {

// One hour in milliseconds (3600 × 1000), the interval between checks for a stale symbol
// directory.
constexpr int kDirectoryCheckMs = 3600000;

}  // namespace

QWidget* CPortfolioApp::splash() const { return m_splash.data(); }

bool CPortfolioApp::start(const QStringList& arguments) {
  const QString importFile = importFileArgument(arguments);
  // The import file goes with the claim; when the claim fails, start returns false before anything
  // is loaded.
  if (!m_instance.claim(importFile)) return false;
  m_appSettings.load(m_settings);
  m_store.setNotifier(&m_notifier);
  // The result becomes m_firstRun, later passed to the context and to the signup state.
  m_firstRun = loadAtStartup(m_store, portfolioFilePath(), &m_notifier);
  m_saver = std::make_unique<BackgroundSaver>();
  // The saver must exist before the first save below; save results reach the UI through a
  // dispatcher tied to this object.
  m_store.setBackgroundSaver(m_saver.get(), std::make_shared<QtUiDispatcher>(this));
#ifdef Q_OS_WIN
  // Come back after an update or a reboot, but not after a crash or a hang.
  RegisterApplicationRestart(L"", RESTART_NO_CRASH | RESTART_NO_HANG);
#endif

  loadQuoteCache(quoteCachePath(), m_quotes);
  // A client handed in through setHttpClient is kept; otherwise the process-wide one is started
  // and wrapped with a no-op deleter, since this object does not own it.
  if (!m_http) {
    startHttpClient(m_settings);
    m_http = std::shared_ptr<HttpClient>(&httpClient(), [](HttpClient*) {});  // the process keeps it
  }
  startSymbolDirectory();
  startCharts();
  setProductAddress(QString::fromStdString(productPageName(loadServiceHosts(m_settings))));
  // Saved quietly only when some missing company name was filled.
  if (m_store.fillMissingNames()) m_store.save(SaveNotice::quiet);
  loadSignup();

  // The context holds references to members; m_frame is declared after it, so the frame that uses
  // it is destroyed first.
  m_context = std::make_unique<AppContext>(
      AppContext{m_store, m_settings, m_appSettings, m_notifier, m_quotes, m_work, m_http, m_firstRun, m_signup.get(),
                 &m_positions});
  m_frame = std::make_unique<CMainFrame>(*m_context);
  m_signup->startWorker();
  m_notifier.setOwner(m_frame.get());
  connect(&m_instance, &SingleInstance::activationRequested, m_frame.get(), &CMainFrame::bringToFront);
  // Queued, so an import asked for by another instance runs after the current event has finished.
  connect(&m_instance, &SingleInstance::importRequested, m_frame.get(), &CMainFrame::openImport, Qt::QueuedConnection);
  // Logging off or shutting down the system: keep what is unsaved.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    if (m_store.dirty()) m_store.save(SaveNotice::quiet);
    // Waits for the background writes as well, so the quiet save is on disk before the session
    // ends.
    finishSaves();
  });

  m_frame->restoreAndShow();
  if (!importFile.isEmpty()) {
    // After start-up has finished, so the review opens over a complete window.
    QMetaObject::invokeMethod(m_frame.get(), [frame = m_frame.get(), importFile] { frame->openImport(importFile); },
                              Qt::QueuedConnection);
  } else if (!wantsNoSplash(arguments) && !m_frame->isMinimized()) {
    auto* splash = new CSplashWnd(m_frame.get());
    // m_splash is a QPointer, so it becomes null once the splash is deleted, and splash() then
    // returns null.
    m_splash = splash;
    m_frame->setSplash(splash);
    splash->show();
  }
  return true;
}

void CPortfolioApp::startSymbolDirectory() {
  // Each lookup reads the current directory through get(), so a newly published directory is used
  // without reconnecting.
  m_store.setNameLookup([](const std::string& symbol) { return symbolDirectory().get()->lookupCompanyName(symbol); });
  SymbolDirectoryRefresher::Setup setup;
  setup.holder = &symbolDirectory();
  setup.dataFolder = dataFolder();
  setup.client = m_http;
  setup.clock = unixNow;
  setup.work = &m_work;
  setup.ui = std::make_shared<QtUiDispatcher>(this);
  setup.receiver = m_receiver;
  setup.onPublished = [this] { symbolDirectoryPublished(); };
  m_symbols = std::make_unique<SymbolDirectoryRefresher>(std::move(setup));
  m_symbols->start(QCoreApplication::applicationDirPath().toStdWString());
  // Online lookups run on m_work and report through a UI dispatcher; the lambda copies m_http,
  // keeping the client alive while the lookup holds it.
  setOnlineSymbolLookup({&m_work, std::make_shared<QtUiDispatcher>(this),
                         [client = m_http](const std::string& query) { return lookupSymbolsOnline(*client, query); }});

  // Parented to this, so the timer ends with the object; each tick downloads only when the
  // directory is stale.
  auto* hourly = new QTimer(this);
  connect(hourly, &QTimer::timeout, this, [this] { m_symbols->refreshIfStale(); });
  hourly->start(kDirectoryCheckMs);
}

void CPortfolioApp::startCharts() {
  ChartDefaults& defaults = chartDefaults();
  LoadChartDefaults(defaults, m_settings, unixNow());
  m_chartUi = std::make_unique<QtUiDispatcher>(this);
  m_chartLoader = std::make_unique<ChartDataLoader>(*m_http, *m_chartUi, chartCacheFolder(), systemLoaderClock());
  m_chartLoader->StartLoader();
  // Set only after the loader has started; the destructor clears it again.
  defaults.loader = m_chartLoader.get();
  setChartSymbolSearch([this](QWidget* parent) { return searchForSymbolList(m_http, m_settings, parent); });
}

void CPortfolioApp::symbolDirectoryPublished() {
  // Nothing to save or redraw when no name was filled. The frame may not exist yet, since the
  // directory starts before the window is made.
  if (!m_store.fillMissingNames()) return;
  m_store.save(SaveNotice::quiet);
  if (m_frame) m_frame->refreshAll(CMainFrame::ViewRefresh::rows);
}

void CPortfolioApp::loadSignup() {
  SignupManager::Setup setup;
  setup.settings = &m_settings;
  setup.client = m_http;
  setup.ui = std::make_shared<QtUiDispatcher>(this);
  setup.appVersion = PENNYVALE_VERSION;
  const QOperatingSystemVersion os = QOperatingSystemVersion::current();
  // The OS version is reported only when the major part is known; unknown minor or micro parts
  // (-1) become 0, so 10, -1, -1 gives "10.0.0".
  if (os.majorVersion() >= 0)
    setup.osVersion = QStringLiteral("%1.%2.%3")
                          .arg(os.majorVersion())
                          .arg(std::max(0, os.minorVersion()))
                          .arg(std::max(0, os.microVersion()))
                          .toStdString();
  // Read at each call, as an ISO date.
  setup.today = [] { return QDate::currentDate().toString(Qt::ISODate).toStdString(); };
  m_signup = std::make_unique<SignupManager>(std::move(setup));
  // Depends on m_firstRun, so it must run after the data has been loaded in start.
  m_signup->loadState(m_firstRun);
}

void CPortfolioApp::exit() {
  // The chart panel is saved while the window still exists.
  if (m_frame) m_frame->rightView()->saveChartPanel();
  if (m_chartLoader) m_chartLoader->StopLoader();
  if (m_signup) m_signup->stopWorker();
  // Work is told to stop and given up to 2000 ms; the save below runs whether or not it became
  // idle.
  m_work.requestShutdown();
  m_work.waitUntilIdle(std::chrono::milliseconds(2000));
  if (m_store.dirty()) m_store.save(SaveNotice::quiet);
  finishSaves();
}

void CPortfolioApp::finishSaves() {
  // Nothing to wait for when start never created the saver, for example when another instance was
  // running.
  if (m_saver) m_saver->finish();
}

}  // namespace pv
