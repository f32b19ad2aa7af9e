/*
 * Starts the real application object on a fresh data folder for each test and checks what happens
 * at start and at exit: command-line switches, the first-run welcome, the one-time newsletter
 * prompt, window placement, the splash, saving, one instance per data folder, opening a statement
 * file and filling names from a symbol directory. init points the data-folder environment variable
 * at a new temporary folder and cleanup removes it, so every CPortfolioApp or SingleInstance built
 * in a test reads and writes there. Settings live in a MemorySettingsStore that the test creates,
 * so a second app on the same store sees what the first one saved.
 */
#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/portfolio_app.h"
#include "import/ui/import_dlg.h"
#include "model/app_paths.h"
#include "model/settings_store.h"
#include "platform/single_instance.h"
#include "dialog_driver.h"
#include "running_app.h"
#include "signup/ui/subscribe_dlg.h"
#include "symbols/directory_files.h"
#include "symbols/symbol_directory_state.h"
#include "support/temp_folder.h"
#include "test_instance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using namespace pv;

// Each test slot builds its own app objects; only the data folder is shared, through init and
// cleanup.
class StartupTest : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so cleanup can delete the folder after each test and init can make a fresh
  // one.
  std::unique_ptr<test::TempFolder> m_data;

 private slots:
  void init() {
    m_data = std::make_unique<test::TempFolder>();
    // Set before any app starts, because the app and SingleInstance take their data folder from
    // this variable.
    qputenv("PENNYVALE_DATA_DIR", QByteArray::fromStdString(m_data->path().string()));
  }

  void cleanup() { m_data.reset(); }

  // Rows for noSplashSwitch: a single dash or a slash, in any letter case, selects no splash,
  // while a bare word or a double dash does not.
  void noSplashSwitch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("noSplash");
    QTest::newRow("dash any case") << QStringList{"pennyvale", "-NoSplash"} << true;
    QTest::newRow("slash") << QStringList{"pennyvale", "/nosplash"} << true;
    QTest::newRow("none") << QStringList{"pennyvale"} << false;
    QTest::newRow("bare word") << QStringList{"pennyvale", "nosplash"} << false;
    QTest::newRow("double dash") << QStringList{"pennyvale", "--nosplash"} << false;
  }

  void noSplashSwitch() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, noSplash);
    // wantsNoSplash looks only at the argument list, so no app is started.
    QCOMPARE(wantsNoSplash(arguments), noSplash);
  }

  void firstRunWritesDefaultsShowsWindowAndWelcomesOnce() {
    // The same settings serve both runs below, which is how the second run knows the first one
    // happened.
    MemorySettingsStore settings;
    {
      CPortfolioApp app(&settings, testInstanceName());
      QVERIFY(app.start({"pennyvale", "-nosplash"}));
      QVERIFY(app.firstRun());
      QVERIFY(QFile::exists(QDir(QString::fromStdString(m_data->path().string())).filePath("portfolios.json")));
      CMainFrame* frame = app.mainFrame();
      QCOMPARE(frame->windowTitle(), QStringLiteral("Pennyvale"));
      QVERIFY(QTest::qWaitForWindowExposed(frame));
      test::BoxSeen welcome;
      // closeModal closes the next modal and records its title in welcome; the QTRY below waits up
      // to three seconds for that.
      test::closeModal(&welcome);
      QTRY_COMPARE_WITH_TIMEOUT(welcome.title, QStringLiteral("Getting Started"), 3000);
      // Showing the welcome stores WelcomeShown as 1.
      QCOMPARE(settings.number("Settings", "WelcomeShown", 0), 1u);

      // The screenshot folder comes from a build-time macro and is created first so the save below
      // can write there.
      QDir().mkpath(PENNYVALE_SCREENSHOT_DIR);
      frame->resize(1280, 800);
      QVERIFY(frame->grab().save(PENNYVALE_SCREENSHOT_DIR "/main_window.png"));
      frame->close();
      // Closing the frame before exit stores the window placement that is checked below.
      app.exit();
    }
    QVERIFY(settings.readBytes("Layout", "Placement").has_value());
    // With the same settings and the same data folder, this is not a first run.
    CPortfolioApp second(&settings, testInstanceName());
    QVERIFY(second.start({"pennyvale", "-nosplash"}));
    QVERIFY(!second.firstRun());
    // Gives a delayed welcome time to appear before checking that none did.
    QTest::qWait(600);
    QVERIFY(QApplication::activeModalWidget() == nullptr);  // the welcome shows only once
    second.mainFrame()->close();
  }

  // The newsletter prompt comes once per new installation: not beside the first run's welcome,
  // at the next start, then never again; an installation that was there before never sees it.
  void newsletterPromptOnceForANewInstallation() {
    int prompts = 0;
    QTimer answerer;
    // Polls every 50 ms, counting and rejecting any subscribe dialog that is the active modal, so
    // no run blocks on it.
    connect(&answerer, &QTimer::timeout, this, [&prompts] {
      if (auto* dialog = qobject_cast<CSubscribeDlg*>(QApplication::activeModalWidget())) {
        ++prompts;
        dialog->reject();
      }
    });
    answerer.start(50);
    // Runs one start and close on the given settings, closing the welcome only on a first run and
    // then waiting long enough for a delayed prompt.
    const auto runOnce = [&](MemorySettingsStore& settings, bool firstRun) {
      CPortfolioApp app(&settings, testInstanceName());
      QVERIFY(app.start({"pennyvale", "-nosplash"}));
      QCOMPARE(app.firstRun(), firstRun);
      if (firstRun) test::closeModal(nullptr);  // the welcome
      QTest::qWait(2600);
      app.mainFrame()->close();
      app.exit();
    };
    MemorySettingsStore settings;
    runOnce(settings, true);
    QCOMPARE(prompts, 0);
    // 9 is a default that no code writes, so reading 0 proves the first run stored Prompted as 0
    // rather than leaving it unset.
    QCOMPARE(settings.number("Signup", "Prompted", 9), 0u);
    // The second start shows the prompt once and sets Prompted to 1; the third start adds no
    // prompt.
    runOnce(settings, false);
    QCOMPARE(prompts, 1);
    QCOMPARE(settings.number("Signup", "Prompted", 9), 1u);
    runOnce(settings, false);
    QCOMPARE(prompts, 1);

    MemorySettingsStore existing;  // data from before, settings without the newsletter
    existing.writeNumber("Settings", "WelcomeShown", 1);
    // Welcome already shown but no Signup keys: the prompt is not shown, yet Prompted becomes 1,
    // so it is never shown later either.
    runOnce(existing, false);
    QCOMPARE(prompts, 1);
    QCOMPARE(existing.number("Signup", "Prompted", 9), 1u);
  }

  // A placement on a monitor that is gone opens centred at 85 % of the screen; one on a
  // connected screen comes back where it was.
  void placementOffEveryScreenFallsBackToTheCentredWindow() {
    // Available geometry of the primary screen, against which the fallback size and the centring
    // are measured.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Produces the bytes that QWidget::saveGeometry writes for a window at rect, in the form the
    // placement setting holds them.
    const auto placementAt = [](const QRect& rect) {
      QWidget window;
      window.setGeometry(rect);
      const QByteArray bytes = window.saveGeometry();
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    // The first case lies 3000 pixels beyond the right edge of the available area, on no screen;
    // the second sits just inside its top-left corner.
    const struct {
      QRect saved;
      bool kept;
    } cases[] = {{QRect(area.right() + 3000, area.top() + 40, 400, 300), false},
                 {QRect(area.left() + 20, area.top() + 30, 400, 300), true}};
    for (const auto& c : cases) {
      MemorySettingsStore settings;
      // Written before the app starts so that startup reads it.
      settings.writeBytes("Layout", "Placement", placementAt(c.saved));
      CPortfolioApp app(&settings, testInstanceName());
      QVERIFY(app.start({"pennyvale", "-nosplash"}));
      CMainFrame* frame = app.mainFrame();
      QVERIFY(QTest::qWaitForWindowExposed(frame));
      if (c.kept) {
        // A kept placement is checked by its size only.
        QCOMPARE(frame->size(), c.saved.size());
      } else {
        // Multiplying a QSize by a real scales and rounds each side; for example, a 1920 by 1040
        // area gives 1632 by 884.
        QCOMPARE(frame->size(), area.size() * 0.85);
        // Distance between the window's centre and the area's centre, summed over x and y.
        const QPoint offCentre = frame->geometry().center() - area.center();
        QVERIFY(offCentre.manhattanLength() <= 8);  // the window frame's width
      }
      frame->close();
      app.exit();
    }
  }

  void splashClosesOnFirstKeyAndSwallowsIt() {
    MemorySettingsStore settings;
    // WelcomeShown 1 keeps the welcome from opening over the splash.
    settings.writeNumber("Settings", "WelcomeShown", 1);
    CPortfolioApp app(&settings, testInstanceName());
    // Without the switch, the splash is shown.
    QVERIFY(app.start({"pennyvale"}));
    // A QPointer reads null once the splash is deleted, so the check below passes whether the
    // splash is hidden or destroyed.
    QPointer<QWidget> splash = app.splash();
    QVERIFY(splash);
    QCOMPARE(splash->size(), QSize(480, 240));
    QDir().mkpath(PENNYVALE_SCREENSHOT_DIR);
    splash->grab().save(PENNYVALE_SCREENSHOT_DIR "/splash.png");
    // The key goes to the main frame, not to the splash, and the splash must still close on it.
    QTest::keyClick(app.mainFrame(), Qt::Key_A);
    QTRY_VERIFY(splash.isNull() || !splash->isVisible());
    app.mainFrame()->close();
  }

  void unsavedChangesAreSavedAtExit() {
    MemorySettingsStore settings;
    settings.writeNumber("Settings", "WelcomeShown", 1);
    CPortfolioApp app(&settings, testInstanceName());
    QVERIFY(app.start({"pennyvale", "/nosplash"}));
    // Adding a node marks the store dirty without saving it.
    app.store().addNode(app.store().portfolios(), NodeKind::portfolio, "Added before exit");
    QVERIFY(app.store().dirty());
    // exit must write the dirty store before it returns, as the file read back below shows.
    app.exit();
    QVERIFY(!app.store().dirty());
    DataStore reread;
    // A fresh DataStore loads the file from the test's data folder; the new portfolio is the
    // root's last child.
    QVERIFY(reread.load(m_data->path() / "portfolios.json").ok());
    QCOMPARE(reread.portfolios().children.back()->name, std::string("Added before exit"));
    app.mainFrame()->close();
  }

  // Two programs on one data folder would overwrite each other's saves: the second start brings
  // the first forward. A program on another folder is another set of data and runs beside it.
  void oneInstancePerDataFolder() {
    // Both of these instances use the data folder from init, so they compute the same key.
    SingleInstance first;
    QVERIFY(first.claim());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    SingleInstance sameFolder;
    // The failed claim asks the first instance to come forward, which arrives there as one
    // activationRequested signal.
    QVERIFY(!sameFolder.claim());
    QTRY_COMPARE(shown.count(), 1);

    test::TempFolder otherData;
    // The new data folder gives a new key to every instance built from here on.
    qputenv("PENNYVALE_DATA_DIR", QByteArray::fromStdString(otherData.path().string()));
    SingleInstance otherFolder;
    QVERIFY(otherFolder.claim());
    SingleInstance sameAsOther;
    // This refusal is sent to otherFolder, not to first.
    QVERIFY(!sameAsOther.claim());
    // Processes pending events so that a stray signal to first would be counted before the check.
    QTest::qWait(0);
    QCOMPARE(shown.count(), 1);
  }

  void dataFolderKeys() {
    // kName is the key for the default data folder; any other folder gets kName followed by a dash
    // and a suffix.
    const QString known = QString::fromLatin1(SingleInstance::kName);
    QCOMPARE(SingleInstance::keyForDataFolder(defaultDataFolder()), known);
    // Paths are normalised first: a trailing "." or "sub/.." gives the same key as the folder
    // itself, while a real subfolder does not.
    QCOMPARE(SingleInstance::keyForDataFolder(defaultDataFolder() / "."), known);
    const QString mine = SingleInstance::keyForDataFolder(m_data->path());
    QVERIFY(mine.startsWith(known + QLatin1Char('-')));
    QCOMPARE(SingleInstance::keyForDataFolder(m_data->path() / "sub" / ".."), mine);
    QVERIFY(SingleInstance::keyForDataFolder(m_data->path() / "sub") != mine);
  }

  // A statement opened with the program from a file manager lands in the import review, in this
  // instance or, when one runs already, in that one.
  void statementArgumentOpensTheImportReview() {
    const QDir data(QString::fromStdString(m_data->path().string()));
    const QString csv = data.filePath(QStringLiteral("statement.csv"));
    const QString qif = data.filePath(QStringLiteral("statement.qif"));
    for (const QString& file : {csv, qif}) {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      // The CSV and QIF files each hold one buy of 10 at 150.
      out.write(file == csv ? "Date,Action,Symbol,Quantity,Price,Amount\n2024-01-05,Buy,AAPL,10,150,-1500\n"
                            : "!Type:Invst\nD01/05/2024\nNBuy\nYAAPL\nI150\nQ10\nT1500\n^\n");
    }
    MemorySettingsStore settings;
    settings.writeNumber("Settings", "WelcomeShown", 1);
    CPortfolioApp app(&settings, testInstanceName());
    QStringList seen;
    // Finds the label whose text names an existing file, records the window title with that file's
    // name, then rejects the dialog so the app carries on.
    const auto noteReview = [&seen](CImportDlg* dialog) {
      QString file;
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (QFileInfo(label->text()).isFile()) file = QFileInfo(label->text()).fileName();
      seen << dialog->windowTitle() + QStringLiteral(" | ") + file;
      dialog->reject();
    };
    test::whenModal<CImportDlg>(noteReview);
    // The statement path passed as a plain argument opens the import review in this instance.
    QVERIFY(app.start({"pennyvale", csv}));
    QTRY_COMPARE_WITH_TIMEOUT(seen, QStringList{QStringLiteral("Import from CSV | statement.csv")}, 5000);

    test::whenModal<CImportDlg>(noteReview);
    // A second instance with the same name cannot claim and hands its file to the running app,
    // which opens a second review.
    SingleInstance second(testInstanceName());
    QVERIFY(!second.claim(qif));
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 5000);
    QCOMPARE(seen.last(), QStringLiteral("Import from QIF | statement.qif"));
    app.mainFrame()->close();
    app.exit();
  }

  void versionAndHelpAreAnsweredWithoutAWindow() {
    // --version gives the name and build version on one line and --help starts with the usage; any
    // other argument gives no text, so the window opens.
    QCOMPARE(informationRequested({"pennyvale", "--version"}), QStringLiteral("Pennyvale " PENNYVALE_VERSION "\n"));
    QVERIFY(informationRequested({"pennyvale", "--help"}).startsWith(QStringLiteral("Usage: pennyvale ")));
    QVERIFY(informationRequested({"pennyvale", "-nosplash"}).isEmpty());
    // A statement argument naming no existing file is not taken as an import.
    QVERIFY(importFileArgument({"pennyvale", "-nosplash", "/no/such/statement.csv"}).isEmpty());
  }

  void aboutBoxShowsVersionAndOpensTheSite() {
    QStringList opened;
    // The opener callback records the URL instead of opening a browser.
    CAboutDlg dialog(QStringLiteral("https://example.test/"), [&](const QString& url) { opened << url; });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Pennyvale"));
    QVERIFY(CAboutDlg::versionLine().startsWith("Pennyvale, Version "));
    dialog.show();
    auto* link = dialog.findChild<QWidget*>(QStringLiteral("makerLink"));
    QVERIFY(link);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QStringList{QStringLiteral("https://example.test/")});
    // The link shows a pointing-hand cursor.
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  }

  // The directory in the data folder is published before the window opens, and the names it
  // knows fill the symbols the data file has none for; the file is saved with them.
  void symbolDirectoryFillsMissingNamesAtStart() {
    test::RunningApp run;
    // The fixture copy that RunningApp wrote; it is edited before start so that the app loads the
    // changed file.
    const auto portfolioFile = run.data.path() / "portfolios.json";
    QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(test::readFile(portfolioFile))).object();
    QJsonObject names = document["names"].toObject();
    // Two symbols lose their stored names, so only the directory can supply them.
    names.remove("NVDA");
    names.remove("VTI");
    document["names"] = names;
    test::writeFile(portfolioFile, QJsonDocument(document).toJson().toStdString());
    // The directory files are pipe-separated with a header row; the two files order their columns
    // differently, and the second marks an ETF with Y.
    test::writeFile(run.data.path() / kNasdaqListedFileName,
                    "Symbol|Security Name|Test Issue|ETF\n"
                    "NVDA|NVIDIA Corporation - Common Stock|N|N\n"
                    "AAPL|Not the stored name Inc. - Common Stock|N|N\n");
    test::writeFile(run.data.path() / kOtherListedFileName,
                    "ACT Symbol|Security Name|ETF|Test Issue\nVTI|Vanguard Total Stock Market ETF|Y|N\n");

    QVERIFY(run.start());
    // The directory is already published when start returns, with the ETF flag read from the
    // other-listed file.
    QVERIFY(symbolDirectory().get()->isEtfSymbol("VTI"));
    const DataStore saved = run.reloaded();
    // The listed name loses its trailing " - Common Stock" part before it is stored.
    QCOMPARE(QString::fromStdString(saved.companyName("NVDA")), QStringLiteral("NVIDIA Corporation"));
    QCOMPARE(QString::fromStdString(saved.companyName("VTI")), QStringLiteral("Vanguard Total Stock Market ETF"));
    QCOMPARE(QString::fromStdString(saved.companyName("AAPL")), QStringLiteral("Apple Inc."));  // stored names stay
    QCOMPARE(QString::fromStdString(run.store().companyName("msft")), QString());  // not in this directory
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
