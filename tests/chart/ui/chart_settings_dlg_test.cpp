// The Chart Settings dialog's colour pickers, "Apply to All Charts" and its position, with a real
// chart panel on the offscreen platform.
#include "chart/ui/chart_settings_dlg.h"
#include "../../app/dialog_driver.h"
#include "chart/chart_defaults.h"
#include "chart/ui/chart_paint_kit.h"
#include "chart_view_fixture.h"
#include "widgets/theme.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>

using namespace pv;

namespace {

// Tests the Chart Settings dialog against a chart view opened through the fixture, so settings it
// writes can be read back from the view's document. Colour pickers and the dialog itself are
// answered by handlers given to whenModal before the action that opens them. Positions are fed in
// through the "DialogPos" text in the chart settings section and read back from the dialog. Each
// test's state is dropped in cleanup, and the application theme is set back to light after the
// theme sweep.
QComboBox* styleCombo(CSettingsDlg& dialog) {
  return dialog.tabs()->widget(CSettingsDlg::kChartTab)->findChildren<QComboBox*>().at(2);
}

}  // namespace

class ChartSettingsDlgTest : public QObject, private test::ChartViewFixture {
  Q_OBJECT

 private slots:
  // Starts the fixture once for the whole class; stop() in cleanupTestCase pairs with it.
  void initTestCase() { start(this); }
  void cleanupTestCase() { stop(); }
  void cleanup() { forgetTest(); }

  void chosenColoursReachTheChart() {
    struct Case {
      CSettingsDlg::Tab tab;
      int button;     // among the tab's colour buttons
      QColor chosen;  // invalid: the picker is cancelled
      std::function<Rgb(const ChartColors&)> slot;
    };
    // Two colours are accepted and one picker is cancelled, so the cancelled background must keep
    // its earlier value.
    const Case cases[] = {
        {CSettingsDlg::kColorsTab, 4, QColor(0x12, 0x34, 0x56), [](const ChartColors& c) { return c[kColorUp]; }},
        {CSettingsDlg::kOverlaysTab, 2, QColor(0xAB, 0xCD, 0xEF),
         [](const ChartColors& c) { return c.slot(IndicatorId::sma1, 0); }},
        {CSettingsDlg::kColorsTab, 0, QColor(), [](const ChartColors& c) { return c[kColorBackground]; }},
    };
    CChartView* view = open("ACME");
    QVERIFY(view);
    const ChartColors before = view->doc().settings().colors;
    // Every case runs inside one modal session, so all three picks are saved together by the
    // single accept below.
    test::whenModal<CSettingsDlg>([&](CSettingsDlg* dialog) {
      for (const Case& c : cases) {
        QColor offered;
        // Set up before the click, so the picker that button opens is answered; currentColor is
        // captured first to check what the picker was offered.
        test::whenModal<QColorDialog>([&](QColorDialog* picker) {
          offered = picker->currentColor();
          if (!c.chosen.isValid()) {
            picker->reject();
            return;
          }
          picker->setCurrentColor(c.chosen);
          picker->accept();
        });
        dialog->tabs()->widget(c.tab)->findChildren<QPushButton*>().at(c.button)->click();
        // The picker must start from the colour the chart had before, for cancelled and accepted
        // cases alike.
        QCOMPARE(offered, toQColor(c.slot(before)));
      }
      // After any colour edit the first combo on the Colours tab reads "Custom".
      QCOMPARE(dialog->tabs()->widget(CSettingsDlg::kColorsTab)->findChild<QComboBox*>()->currentText(),
               QStringLiteral("Custom"));
      dialog->accept();
    });
    // Opens the dialog whose handler was registered above; when it returns, the view's colours can
    // be compared with the cases.
    view->openSettings();
    for (const Case& c : cases)
      QCOMPARE(toQColor(c.slot(view->doc().settings().colors)),
               c.chosen.isValid() ? c.chosen : toQColor(c.slot(before)));
  }

  // Every tab shows its names, fields and colour buttons whole: only rows may scroll.
  void everyTabFitsTheDialog() {
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      // The dialog is built fresh per theme so its sizes follow the theme just applied.
      CSettingsDlg dialog(m_settings, nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      for (int tab = 0; tab < dialog.tabs()->count(); ++tab) {
        dialog.tabs()->setCurrentIndex(tab);
        QWidget* page = dialog.tabs()->widget(tab);
        QTRY_VERIFY(page->isVisible());
        // A scrolling page may grow taller but must never need a horizontal scroll bar.
        if (auto* scroll = qobject_cast<QScrollArea*>(page)) {
          QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
          QVERIFY(scroll->widget()->width() >= scroll->widget()->sizeHint().width());
        }
        // Every visible push button must lie wholly inside its page, unless the page itself
        // scrolls.
        for (QWidget* child : page->findChildren<QWidget*>())
          if (child->isVisible() && qobject_cast<QPushButton*>(child))
            QVERIFY2(page->rect().contains(QRect(child->mapTo(page, QPoint(0, 0)), child->size())) ||
                         qobject_cast<QScrollArea*>(page),
                     qPrintable(dialog.tabs()->tabText(tab)));
        // Only these two tabs are saved as screenshots, one per theme, named from the tab text.
        if (tab == CSettingsDlg::kOverlaysTab || tab == CSettingsDlg::kPanesTab) {
          dialog.grab().save(test::screenshotPath(QStringLiteral("chart_settings_%1_%2")
                                                      .arg(dialog.tabs()->tabText(tab).toLower(),
                                                           dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        }
      }
    }
    // Puts the light theme back so later tests do not run dark.
    applyApplicationTheme(false);
  }

  void applyToAllChartsChangesThePanelAndStaysOpen() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    // As from the main menu while another view is active: Apply still reaches the panel.
    CSettingsDlg dialog(m_settings, nullptr);
    dialog.show();
    auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("applyAll"));
    QVERIFY(apply->isEnabled());
    styleCombo(dialog)->setCurrentIndex(kStyleLine);
    apply->click();
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleLine));
    QVERIFY(dialog.isVisible());

    // Apply reads the fields as OK does: an unreadable one stops it with the same message.
    styleCombo(dialog)->setCurrentIndex(kStyleBars);
    // "x" in the first field of the Panes tab cannot be read as a number, so Apply must stop.
    dialog.tabs()->widget(CSettingsDlg::kPanesTab)->findChildren<QLineEdit*>().at(0)->setText(QStringLiteral("x"));
    test::BoxSeen seen;
    // The message box is answered with Ok and its text is kept in seen.
    test::answerBox(QMessageBox::Ok, &seen);
    apply->click();
    QCOMPARE(seen.text, QStringLiteral("Please enter a number for RSI."));
    // The style stays Line: the Bars choice made before the failed Apply never reached the panel.
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleLine));
    QVERIFY(dialog.isVisible());
    dialog.reject();

    // With the view gone there is no panel, so Apply to All must be disabled.
    m_view.reset();
    CSettingsDlg withoutPanel(m_settings, nullptr);
    QVERIFY(!withoutPanel.findChild<QPushButton*>(QStringLiteral("applyAll"))->isEnabled());
  }

  void opensWhereItWasLeftWhileThatIsOnAScreen() {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // First row below the work area; with a bottom of 1039 it is 1040, so a stored y of 1000
    // leaves 40 px on screen and is kept, while 1001 leaves 39 and is dropped.
    const int lowest = work.bottom() + 1;
    struct Case {
      QString stored;
      bool moved;
    };
    // Kept only when more than 39 px of the dialog's height would be on a screen's work area.
    const Case cases[] = {
        {QStringLiteral("100,80"), true},
        {QStringLiteral("%1,%2").arg(work.right() - 60).arg(work.top() + 10), true},
        {QStringLiteral("100,%1").arg(lowest - 40), true},
        {QStringLiteral("100,%1").arg(lowest - 39), false},
        {QStringLiteral("-5000,-5000"), false},
        {QStringLiteral("100"), false},
        {QStringLiteral("99999999999,80"), false},  // beyond an int
        {QStringLiteral("2147483600,2147483600"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
      m_settings.writeText(kChartSettingsSection, "DialogPos", c.stored.toStdString());
      CSettingsDlg dialog(m_settings, nullptr);
      // Qt::WA_Moved tells whether the stored position was applied; a kept one must also match the
      // text exactly.
      QVERIFY2(dialog.testAttribute(Qt::WA_Moved) == c.moved, qPrintable(c.stored));
      if (c.moved) QCOMPARE(QStringLiteral("%1,%2").arg(dialog.pos().x()).arg(dialog.pos().y()), c.stored);
    }

    // Shown there, and closed where it stands, it comes back to the same place.
    m_settings.writeText(kChartSettingsSection, "DialogPos", "100,80");
    QPoint shownAt;
    test::whenModal<CSettingsDlg>([&shownAt](CSettingsDlg* dialog) {
      shownAt = dialog->pos();
      dialog->reject();
    });
    CSettingsDlg dialog(m_settings, nullptr);
    // exec shows the dialog at the stored 100,80; rejecting it must leave that same text saved.
    dialog.exec();
    QCOMPARE(shownAt, QPoint(100, 80));
    QCOMPARE(m_settings.text(kChartSettingsSection, "DialogPos"), std::string("100,80"));
  }
};

QTEST_MAIN(ChartSettingsDlgTest)
#include "chart_settings_dlg_test.moc"
