// The chart panel inside the running program: the main menu's Chart Settings, and the panel's
// settings from one run to the next.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/right_view.h"
#include "chart/chart_defaults.h"
#include "chart/ui/chart_settings_dlg.h"
#include "chart/ui/chart_view.h"
#include "dialog_driver.h"
#include "running_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

using namespace pv;

class ChartPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // The handler is armed before the command because onCommand runs the settings dialog modally and
  // only returns once the handler has accepted it. The third combo box of the chart tab sets the
  // style.
  void chartSettingsCommandAndRestart() {
    test::RunningApp run;
    QVERIFY(run.start());
    CRightView* right = run.frame().rightView();
    QVERIFY(right->chartPanelShown());
    CChartView* view = right->chartView();
    QVERIFY(view);
    QVERIFY(chartDefaults().loaded);
    QString title;
    test::whenModal<CSettingsDlg>([&title](CSettingsDlg* dialog) {
      title = dialog->windowTitle();
      dialog->tabs()->widget(CSettingsDlg::kChartTab)->findChildren<QComboBox*>().at(2)->setCurrentIndex(kStyleLine);
      dialog->accept();
    });
    run.frame().onCommand(kCmdChartSettings);
    QVERIFY(title.startsWith(QStringLiteral("Chart Settings - ")));
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleLine));
    const std::string symbol = view->doc().symbol();

    // The chart panel command toggles the panel and stores its visibility. Hiding it writes 0
    // under Visible, and the default for that read here is 1.
    run.frame().onCommand(kCmdChartPanel);
    QVERIFY(!right->chartPanelShown());
    QCOMPARE(run.settings.number(kChartPanelSection, "Visible", 1), 0u);
    run.frame().onCommand(kCmdChartPanel);
    QVERIFY(right->chartPanelShown());

    // The next run opens the panel with what this one left.
    run.frame().close();
    run.app->exit();
    // A new CPortfolioApp on the same run.settings stands for the next start, so the style and
    // symbol must come back from what the first run saved.
    run.app = std::make_unique<CPortfolioApp>(&run.settings, testInstanceName());
    QVERIFY(run.start());
    CChartView* again = run.frame().rightView()->chartView();
    QVERIFY(again);
    QCOMPARE(again->doc().settings().style, static_cast<int>(kStyleLine));
    QCOMPARE(again->doc().symbol(), symbol);
  }

  // F5 belongs to the chart while it has the focus; elsewhere it gets quotes.
  void f5WithTheChartFocusedRefreshesTheChartOnly() {
    test::RunningApp run;
    QVERIFY(run.start());
    CChartView* view = run.frame().rightView()->chartView();
    QVERIFY(view);
    QAction* getQuotes = nullptr;
    for (QAction* action : run.frame().findChildren<QAction*>())
      if (action->shortcut() == QKeySequence(Qt::Key_F5)) getQuotes = action;
    QVERIFY(getQuotes);
    int triggered = 0;
    connect(getQuotes, &QAction::triggered, [&triggered] { ++triggered; });
    // The action is enabled first so that a count of 0 shows the chart took the key, not that a
    // disabled action ignored it.
    getQuotes->setEnabled(true);
    // The window must be active and the view focused, or the key would not reach the view.
    run.frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&run.frame()));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_F5);
    QCOMPARE(triggered, 0);
    // The key must not open any modal window either.
    QVERIFY(!QApplication::activeModalWidget());
  }
};

QTEST_MAIN(ChartPanelTest)
#include "chart_panel_test.moc"
