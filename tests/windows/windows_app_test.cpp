// The program's own Windows objects: the named mutex that marks a running instance and the
// settings as DWORD values in the registry (read back by registry_readback.sh through reg.exe).
#include "chart/chart_defaults.h"
#include "model/app_paths.h"
#include "model/app_settings.h"
#include "platform/qt_settings_store.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QTest>

#include <windows.h>

using namespace pv;

namespace {

bool mutexExists(const QString& name) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}

}  // namespace

class WindowsAppTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brindlecote"));
    QCoreApplication::setApplicationName(QStringLiteral("Pennyvale"));
    qunsetenv("PENNYVALE_DATA_DIR");
  }

  // The usual data folder keeps the program's known mutex name, so anything that looks for a
  // running Pennyvale by it still finds one; the mutex alone turns a second start away, and goes
  // with the instance. (The request to come forward travels over a named pipe, which Wine does
  // not deliver reliably; app_startup_test checks it on Linux.)
  void theDefaultDataFolderHoldsTheKnownMutex() {
    const QString known = QString::fromLatin1(SingleInstance::kName);
    QCOMPARE(SingleInstance::keyForDataFolder(dataFolder()), known);
    QVERIFY(!mutexExists(known));
    {
      SingleInstance first;
      QVERIFY(first.claim());
      QVERIFY(mutexExists(known));
      SingleInstance second;
      QVERIFY(!second.claim());
    }
    QVERIFY(!mutexExists(known));
  }

  // Written by the program's own store into HKCU\Software\Brindlecote\Pennyvale.
  void settingsAreWrittenToTheRegistry() {
    QtSettingsStore store;
    AppSettings settings;
    settings.refreshMinutes = 15;
    settings.colorMode = 2;
    settings.save(store);
    store.writeNumber(kChartPanelSection, "Height", 4000000000u);
    store.writeText(kChartDefaultsSection, "Symbol", "SPY");

    QtSettingsStore again;
    AppSettings read;
    read.load(again);
    QCOMPARE(read.refreshMinutes, 15);
    QCOMPARE(read.colorMode, 2);
    QCOMPARE(again.readNumber(kChartPanelSection, "Height").value_or(0), 4000000000u);
    QCOMPARE(again.readText(kChartDefaultsSection, "Symbol").value_or(""), std::string("SPY"));
  }
};

QTEST_GUILESS_MAIN(WindowsAppTest)
#include "windows_app_test.moc"
