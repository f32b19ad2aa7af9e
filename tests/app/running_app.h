#pragma once
#include "app/main_frame.h"
#include "app/portfolio_app.h"
#include "model/settings_store.h"
#include "support/temp_folder.h"
#include "test_instance.h"

#include <QTest>

#include <memory>

namespace pv::test {

// The real program on a data folder of its own, started from a fixture portfolio file with
// settings kept in memory; closed and cleaned up when it goes.
class RunningApp {
 public:
  explicit RunningApp(const char* fixture = "app/populated.json") {
    writeFile(data.path() / "portfolios.json", readFile(testDataPath(fixture)));
    qputenv("PENNYVALE_DATA_DIR", QByteArray::fromStdString(data.path().string()));
    app = std::make_unique<CPortfolioApp>(&settings, testInstanceName());
  }
  ~RunningApp() {
    if (app->mainFrame()) app->mainFrame()->close();
    app->exit();
  }

  // Starts the program (without splash) and waits until its window is on screen.
  bool start() { return app->start({"pennyvale", "-nosplash"}) && QTest::qWaitForWindowExposed(app->mainFrame()); }
  CMainFrame& frame() { return *app->mainFrame(); }
  DataStore& store() { return app->store(); }
  // What was saved, as a fresh program would read it (once the background saves are written).
  DataStore reloaded() const {
    app->finishSaves();
    DataStore again;
    again.load(data.path() / "portfolios.json");
    return again;
  }

  TempFolder data;
  MemorySettingsStore settings;
  std::unique_ptr<CPortfolioApp> app;
};

}  // namespace pv::test
