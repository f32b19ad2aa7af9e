// The chart panel's real view against the local HTTPS chart service, on the offscreen platform.
#include "../../app/dialog_driver.h"
#include "app/right_view.h"
#include "chart/chart_defaults.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "chart/ui/chart_panel.h"
#include "chart/ui/chart_settings_dlg.h"
#include "chart_server.h"
#include "chart_view_fixture.h"
#include "model/day_number.h"
#include "model/settings_store.h"
#include "net/test_clients.h"
#include "platform/qt_ui_dispatcher.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QToolTip>

#include <memory>

using namespace pv;
using test::regionOf;
using test::screenshotPath;
using test::send;

namespace {

// Sends a vertical wheel event with an empty pixel delta, so the view can only read the angle
// delta. In Qt, 120 is one notch, and the test below shows +120 zooming in and -120 zooming out.
void wheel(QWidget* widget, QPointF at, int delta) {
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// The label Qt shows a tooltip in, while one is showing.
QLabel* shownTip() {
  // Qt shows tooltips in a top-level label named "qtooltip_label". This returns the first visible
  // one, or null while none is shown, so QTRY_VERIFY(shownTip()) keeps polling until the tip
  // appears.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible())
      return qobject_cast<QLabel*>(widget);
  return nullptr;
}

// Collects every brand region in the order the layout lists them. Depending on the width, the
// tests expect two, one or none.
std::vector<HitRegion> brandMarks(const CChartView& view) {
  std::vector<HitRegion> marks;
  for (const HitRegion& hit : view.layout().hits)
    if (hit.kind == kHitBrand) marks.push_back(hit);
  return marks;
}

// Press and release at the same point, with no move between, so the view gets a click and not a
// drag. A region regionOf did not find is an empty rectangle, and its centre is the view's origin.
void click(CChartView* view, const HitRegion& hit) {
  send(view, QEvent::MouseButtonPress, hit.rect.center(), Qt::LeftButton);
  send(view, QEvent::MouseButtonRelease, hit.rect.center(), Qt::LeftButton);
}

}  // namespace

// The test inherits the fixture privately, so its slots use the fixture's server, loader, settings
// and view directly. initTestCase starts one service and loader for the whole run, and cleanup
// resets what each test changed.
class ChartViewTest : public QObject, private test::ChartViewFixture {
  Q_OBJECT

 private:
  // Counts every request the service has seen since the run started, across all tests. Exact
  // counts therefore only hold for a symbol no earlier test has opened.
  std::size_t requestsFor(const std::string& symbol) const {
    std::size_t n = 0;
    for (const auto& r : m_server->requests()) n += test::symbolOfTarget(r.target) == symbol;
    return n;
  }

 private slots:
  // The dispatcher is created with this test object as its owner.
  void initTestCase() { start(this); }
  // The view is dropped before the loader leaves chartDefaults and stops, so no panel outlives its
  // loader.
  void cleanupTestCase() { stop(); }
  // Hiding a leftover tooltip matters: the next test may begin by waiting for no tooltip to be
  // visible.
  void cleanup() {
    forgetTest();
    QToolTip::hideText();
  }

  void followsTheListsFocusedSymbol() {
    std::string focused = "brk.b";
    CRightView right(m_settings);
    right.resize(1000, 900);
    // The lambda captures `focused` by reference. Changing the local later changes what
    // followFocusedSymbol reads.
    right.setList(new QWidget, [&focused] { return focused; });
    right.show();
    QVERIFY(right.chartPanelShown());
    CChartView* view = right.chartView();
    QVERIFY(view);
    // The list's "brk.b" shows as "BRK-B": the panel upper-cases it and turns the dot into a dash.
    QCOMPARE(view->doc().symbol(), std::string("BRK-B"));
    QVERIFY(QTest::qWaitFor([view] { return view->doc().state() == ChartState::loaded; }, kWaitMs));
    QCOMPARE(view->doc().title(), std::string("BRK-B - BRK-B Corp"));
    // Showing the panel fetched the symbol exactly once.
    QCOMPARE(requestsFor("BRK-B"), std::size_t{1});

    // Surrounding spaces are trimmed and the case raised, so " msft " becomes "MSFT".
    focused = " msft ";
    right.followFocusedSymbol();
    QCOMPARE(view->doc().symbol(), std::string("MSFT"));
    QVERIFY(QTest::qWaitFor([view] { return view->doc().state() == ChartState::loaded; }, kWaitMs));
    // An empty focused symbol leaves the chart on the last one.
    focused = "";
    right.followFocusedSymbol();
    QCOMPARE(view->doc().symbol(), std::string("MSFT"));

    right.showChartPanel(false);
    // Hiding writes Visible at once. The fallback of 9 means a missing key could not pass as the
    // expected zero.
    QCOMPARE(m_settings.number(kChartPanelSection, "Visible", 9), 1u - 1u);
    // The symbol is only checked after saveChartPanel has written it.
    right.saveChartPanel();
    QCOMPARE(m_settings.text(kChartPanelSection, "Symbol"), std::string("MSFT"));
  }

  // With no loader in chartDefaults, the panel cannot be made. The test expects exactly one
  // message, and no panel after that.
  void aPanelThatCannotBeMadeIsReportedOnceAndStaysOff() {
    // The fixture's loader is taken out for this test and put back at the end.
    ChartDataLoader* loader = std::exchange(chartDefaults().loader, nullptr);
    test::BoxSeen seen;
    // The answer is arranged before setList, because setList is the call that tries to create the
    // panel and reports the failure.
    test::answerBox(QMessageBox::Ok, &seen);
    CRightView right(m_settings);
    right.setList(new QWidget, [] { return std::string("MSFT"); });
    QCOMPARE(seen.text, QStringLiteral("Could not create the chart panel."));
    QVERIFY(!right.chartPanelShown());
    // The fallback of 1 proves a 0 was actually stored.
    QCOMPARE(m_settings.number(kChartPanelSection, "Visible", 1), 0u);
    // Asking to show the panel again must not raise a second message.
    right.showChartPanel(true);  // no second message
    QCOMPARE(seen.count, 1);
    QVERIFY(!right.chartView());
    chartDefaults().loader = loader;
  }

  void zoomsWithWheelAndKeysAndPans() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    const ChartWindow start = view->window();
    QVERIFY(start.set);
    QVERIFY(start.count > 300);  // a year of daily bars
    const QRectF plot = view->layout().plot;

    // Wheeling at the plot's left edge anchors the zoom there. `first` stays put and `count`
    // scales by 0.8, rounded, so 365 bars become 292.
    wheel(view, QPointF(plot.left(), plot.center().y()), 120);
    QCOMPARE(view->window().first, start.first);
    QCOMPARE(view->window().count, static_cast<std::size_t>(std::lround(start.count * 0.8)));
    // Zooming back out at the same anchor again leaves `first` unchanged.
    wheel(view, QPointF(plot.left(), plot.center().y()), -120);
    QCOMPARE(view->window().first, start.first);

    const std::size_t last = view->window().last();
    // The Up key zooms in anchored at the right end, so the last bar stays and the count shrinks.
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->window().last(), last);
    QVERIFY(view->window().count < start.count);
    // Painting updates the layout, so slotWidth below matches the zoomed window.
    view->grab();

    const std::size_t before = view->window().first;
    const double w = view->layout().slotWidth;
    // Dragging right by ten slot widths moves the window ten bars earlier.
    send(view, QEvent::MouseButtonPress, plot.center(), Qt::LeftButton);
    send(view, QEvent::MouseMove, plot.center() + QPointF(10 * w, 0), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, plot.center() + QPointF(10 * w, 0), Qt::LeftButton);
    QCOMPARE(view->window().first, before - 10);

    const std::size_t count = view->window().count;
    // Ctrl+Left steps back a tenth of the window, but at least one bar. With 250 bars that is 25;
    // with 5 bars it is 1.
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(view->window().first, before - 10 - std::max<std::size_t>(1, count / 10));
    // Home restores the starting window in both first bar and count.
    QTest::keyClick(view, Qt::Key_Home);
    view->grab();
    QCOMPARE(view->window().first, start.first);
    QCOMPARE(view->window().count, start.count);

    // Holding the back button: one bar at once, then one every 10 ms after 250 ms, until released.
    const QPointF back = regionOf(*view, kHitScroll, -1).rect.center();
    // The hover is moved onto the back button first, then pressed there.
    send(view, QEvent::MouseMove, back);
    send(view, QEvent::MouseButtonPress, back, Qt::LeftButton);
    // The press alone moves the window one bar at once.
    QCOMPARE(view->window().first, start.first - 1);
    QTest::qWait(100);
    // After 100 ms, still inside the 250 ms delay, nothing has repeated.
    QCOMPARE(view->window().first, start.first - 1);
    // Once repeating starts, more than five further bars must pass within 3 s.
    QVERIFY(QTest::qWaitFor([&] { return view->window().first + 5 < start.first; }, 3000));
    send(view, QEvent::MouseButtonRelease, back, Qt::LeftButton);
    const std::size_t released = view->window().first;
    // After the release the window stays where it stopped.
    QTest::qWait(100);
    QCOMPARE(view->window().first, released);
  }

  void crosshairAndTooltipsAtAKnownBar() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    const ChartLayout& layout = view->layout();
    // An absolute bar index 17 bars into the visible window. barCentre maps it to its x position.
    const std::size_t bar = layout.first + 17;
    const QPointF at(layout.barCentre(bar), layout.pricePane.center().y());
    send(view, QEvent::MouseMove, at);
    // hover().bar holds the absolute index, not the offset within the window.
    QCOMPARE(view->hover().bar, static_cast<int>(bar));
    const PaneRegion& price = layout.panes.front();
    // Converting y to a price and back must return the same y to within 1e-6.
    QVERIFY(std::fabs(price.y(price.value(at.y())) - at.y()) < 1e-6);
    view->grab().save(screenshotPath(QStringLiteral("chart_crosshair")));

    // Over a toolbar button the crosshair is dropped (bar -1), and tooltipText gives the button's
    // text.
    send(view, QEvent::MouseMove, regionOf(*view, kHitGear).rect.center());
    QCOMPARE(view->hover().bar, -1);
    QCOMPARE(view->tooltipText(), QStringLiteral("Chart settings"));
    // Range button 3 is labelled "3 Months".
    send(view, QEvent::MouseMove, regionOf(*view, kHitRange, 3).rect.center());
    QCOMPARE(view->tooltipText(), QStringLiteral("3 Months"));

    // The user's own trade gets an arrow whose tooltip is its label.
    const QuoteSeries& series = *view->doc().series();
    // The bar's time minus 18000, divided by 86400 seconds per day, gives the day number the trade
    // mark is matched on.
    const auto day = static_cast<DayNumber>((series.bars[bar].time - 18000) / 86400);
    // One buy mark on that bar's day. The following grab repaints, so the layout collects the
    // mark's tooltip rectangle.
    view->setTradesProvider([day](const std::string&) {
      return std::vector<TradeMark>{{day, true, "Buy 10 @ 99.00"}};
    });
    view->grab();
    QCOMPARE(view->layout().tradeTips.size(), std::size_t{1});
    send(view, QEvent::MouseMove, view->layout().tradeTips.front().rect.center());
    QCOMPARE(view->tooltipText(), QStringLiteral("Buy 10 @ 99.00"));
    // Leaving the widget clears the hover.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    QCOMPARE(view->hover().bar, -1);
  }

  void tooltipsWaitForTheMouseToRestAndWrap() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    // Waits out any tooltip still showing from before.
    QTRY_VERIFY(!QToolTip::isVisible());
    QElapsedTimer clock;
    clock.start();
    send(view, QEvent::MouseMove, regionOf(*view, kHitGear).rect.center());
    // No tooltip right after the move. It appears only after a rest, and 380 ms lets a 400 ms rest
    // fire 5 % early.
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(clock.elapsed() >= 380, "a coarse timer may fire 5 % early, no more");
    QVERIFY(QToolTip::text().contains(QStringLiteral("Chart settings")));
    // Moving onto the plot, where there is no tip, hides it.
    send(view, QEvent::MouseMove, view->layout().plot.center());
    QTRY_VERIFY(!QToolTip::isVisible());

    // A long label breaks into lines no wider than 480 px, all of its words kept.
    const QString label = QStringLiteral(
        "Buy 25 @ 101.50 in the retirement account, paid from the cash that the "
        "last three dividends left there, with the commission of the broker added");
    const QuoteSeries& series = *view->doc().series();
    const auto day = static_cast<DayNumber>((series.bars[view->layout().first + 20].time - 18000) / 86400);
    view->setTradesProvider([day, label](const std::string&) {
      return std::vector<TradeMark>{{day, false, label.toStdString()}};
    });
    view->grab();
    QCOMPARE(view->layout().tradeTips.size(), std::size_t{1});
    send(view, QEvent::MouseMove, view->layout().tradeTips.front().rect.center());
    QTRY_VERIFY(shownTip());
    QString shown = QToolTip::text();
    // The paragraph tags are removed and the text is split at each <br>. Every line must fit 480
    // px in the tooltip font.
    shown.remove(QRegularExpression(QStringLiteral("<p[^>]*>|</p>")));
    const QStringList lines = shown.split(QStringLiteral("<br>"));
    QVERIFY(lines.size() >= 2);
    for (const QString& line : lines) QVERIFY(QFontMetricsF(QToolTip::font()).horizontalAdvance(line) <= 480);
    // Joining the lines with spaces gives back the label, so wrapping only turned spaces into
    // breaks.
    QCOMPARE(lines.join(QLatin1Char(' ')), label);
    // The label may be up to 40 px wider than its text, which allows for its margins.
    QVERIFY(shownTip()->width() <= 480 + 40);
    shownTip()->grab().save(screenshotPath(QStringLiteral("chart_tooltip_wrapped")));
  }

  void brandMarkEndsBothRowsWhenThereIsRoom() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    ChartSettings s = view->doc().settings();
    s.drawBar = true;
    // The layout is checked in both the light and the dark scheme.
    for (int dark = 0; dark < 2; ++dark) {
      s.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
      view->doc().ApplySettings(s);
      view->grab().save(
          screenshotPath(dark ? QStringLiteral("chart_brand_dark") : QStringLiteral("chart_brand_light")));
      const std::vector<HitRegion> marks = brandMarks(*view);
      QCOMPARE(marks.size(), std::size_t{2});
      // The toolbar mark ends 6 px left of the gear. The drawing-row mark ends 6 px from the right
      // edge.
      QCOMPARE(marks[0].rect.right(), regionOf(*view, kHitGear).rect.left() - 6);
      QCOMPARE(marks[1].rect.right(), view->width() - 6.0);
      QVERIFY(marks[1].rect.top() >= 38);  // in the drawing row
      QCOMPARE(marks[0].tip, QStringLiteral("https://www.brindlecote.com/"));
    }
    // Narrower, the toolbar keeps its buttons and leaves the mark out; the drawing row gives way
    // once a tool's prompt needs the room.
    view->resize(820, 600);
    view->grab();
    QCOMPARE(brandMarks(*view).size(), std::size_t{1});
    QVERIFY(brandMarks(*view).front().rect.top() >= 38);
    QVERIFY(regionOf(*view, kHitPencil).rect.isValid());
    // Selecting tool 0 shows its prompt in the drawing row, and that mark goes too.
    view->drawings().selectTool(0, false);
    view->grab().save(screenshotPath(QStringLiteral("chart_brand_narrow")));
    QVERIFY(brandMarks(*view).empty());
  }

  void styleButtonsAndLogScale() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    // Clicking the area style button sets the document's style directly.
    click(view, regionOf(*view, kHitStyle, kStyleArea));
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleArea));
    // The log setting turns on at once. The pane's log flag is only checked after the repaint.
    click(view, regionOf(*view, kHitLog));
    view->grab();
    QVERIFY(view->doc().settings().logScale);
    QVERIFY(view->layout().panes.front().log);
    // Command 34110 plus a style constant selects that style.
    view->runCommand(34110 + kStyleBars);
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleBars));
    // The indicator menu toggles an indicator, and the chart defaults follow.
    const bool rsiWasOn = view->doc().settings().isOn(IndicatorId::rsi);
    // The menu handler is registered before the click that pops the menu up. It triggers the RSI
    // item the way the keyboard would.
    test::whenMenu([](QMenu* menu) {
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("RSI 14")) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          return;
        }
    });
    click(view, regionOf(*view, kHitIndicators));
    QCOMPARE(view->doc().settings().isOn(IndicatorId::rsi), !rsiWasOn);
    // Toggling an indicator also changes the chart defaults for new charts.
    QCOMPARE(chartDefaults().settings.isOn(IndicatorId::rsi), !rsiWasOn);
    // Range button 9 sets interval 6 and fetches again, so ACME now has at least two requests.
    click(view, regionOf(*view, kHitRange, 9));  // 10 Years switches to weekly bars
    QCOMPARE(view->doc().settings().interval, 6);
    QVERIFY(settle());
    QVERIFY(requestsFor("ACME") >= 2);
  }

  void comparisonTurnsLinesToPercentages() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    // Log scale is asked for. Adding a comparison must still give a percent pane without log.
    view->doc().viewSettings().logScale = true;
    view->doc().AddComparison("QQQ");
    QVERIFY(QTest::qWaitFor([view] { return view->doc().comparisons().front().series != nullptr; }, kWaitMs));
    view->grab().save(screenshotPath(QStringLiteral("chart_comparison")));
    QVERIFY(view->layout().panes.front().percent);
    QVERIFY(!view->layout().panes.front().log);  // no log scale while comparing
    QCOMPARE(view->layout().panes.size(), std::size_t{1});
    // An unknown symbol is kept as a comparison that carries an error text.
    view->doc().AddComparison("NOPE");
    QVERIFY(QTest::qWaitFor([view] { return !view->doc().comparisons().back().error.empty(); }, kWaitMs));
    // Command 34143 removes every comparison.
    view->runCommand(34143);
    QVERIFY(view->doc().comparisons().empty());
  }

  void comingBackToAnOldChartAsksAgain() {
    // The loader's clock runs an hour behind, so the first series arrives already stale by the
    // chart's clock.
    m_clock.shift = -3600;  // the first series is an hour old when it arrives
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* other = new QLineEdit(&host);
    layout->addWidget(other);
    CChartView* view = open("OLD1");
    QVERIFY(view);
    // open made the view a shown top-level widget. Adding it to the layout reparents it into host.
    layout->addWidget(view);
    host.resize(1100, 760);
    host.show();
    QCOMPARE(requestsFor("OLD1"), std::size_t{1});
    // The clock is put right before the refetch, so the second series counts as fresh.
    m_clock.shift = 0;

    // Hiding and showing a stale chart asks the service again. The test then waits until the new
    // series is under a minute old.
    view->hide();  // the panel hidden and shown again
    view->show();
    QVERIFY(QTest::qWaitFor([this] { return requestsFor("OLD1") == 2; }, kWaitMs));
    QVERIFY(QTest::qWaitFor([view] { return view->doc().series()->fetched > unixNow() - 60; }, kWaitMs));
    // Focus moving away and back, and a further hide and show, must ask nothing once the data is
    // fresh. qWait(0) first runs the pending events.
    other->setFocus();
    view->setFocus();  // fresh now: coming back asks nothing
    view->hide();
    view->show();
    QTest::qWait(0);
    QCOMPARE(requestsFor("OLD1"), std::size_t{2});
    // m_view still owns the view. Detaching it keeps the stack-allocated host from deleting it as
    // a child when host is destroyed.
    view->setParent(nullptr);
  }

  void f5RefreshesTheFocusedChartAndElsewhereGetsQuotes() {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* other = new QLineEdit(&host);
    layout->addWidget(other);
    int quotes = 0;
    // The host's own F5 action counts its triggers. It stands for the program's shortcut outside
    // the chart.
    auto* getQuotes = new QAction(QStringLiteral("&Get Quotes"), &host);
    getQuotes->setShortcut(QKeySequence(Qt::Key_F5));
    host.addAction(getQuotes);
    connect(getQuotes, &QAction::triggered, [&quotes] { ++quotes; });
    CChartView* view = open("FIVE");
    QVERIFY(view);
    layout->addWidget(view);
    host.show();
    host.activateWindow();
    // The window must be active before shortcuts are delivered.
    QVERIFY(QTest::qWaitForWindowActive(&host));

    view->setFocus();
    // With the chart focused, F5 refreshes it (a second request) and the host's action stays
    // untriggered.
    QTest::keyClick(view, Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([this] { return requestsFor("FIVE") == 2; }, kWaitMs));
    QCOMPARE(quotes, 0);
    other->setFocus();
    // With focus elsewhere, F5 reaches the action and the chart asks nothing.
    QTest::keyClick(other, Qt::Key_F5);
    QCOMPARE(quotes, 1);
    QCOMPARE(requestsFor("FIVE"), std::size_t{2});
    // Detached for the same reason as in the earlier test: m_view owns the view, not host.
    view->setParent(nullptr);
  }

  // What a narrow panel cannot show goes into the "»" menu; the data box keeps the close.
  void aNarrowPanelOffersTheRestInAnOverflowMenu() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    // A 760 px panel is captured in both schemes.
    view->resize(760, 560);
    for (const bool dark : {false, true}) {
      ChartSettings s = view->doc().settings();
      s.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
      view->doc().ApplySettings(s);
      view->grab().save(screenshotPath(dark ? QStringLiteral("chart_narrow_dark") : QStringLiteral("chart_narrow_light")));
    }
    // At 600 px the indicator and pencil buttons have empty rectangles. An overflow button appears
    // left of the gear.
    view->resize(600, 560);  // narrower still, whatever the fonts' widths
    view->grab().save(screenshotPath(QStringLiteral("chart_narrower_dark")));
    QVERIFY(regionOf(*view, kHitIndicators).rect.isEmpty());
    QVERIFY(regionOf(*view, kHitPencil).rect.isEmpty());
    HitRegion more;
    // Takes the last overflow region in the list.
    for (const HitRegion& hit : view->layout().hits)
      if (hit.kind == kHitOverflow) more = hit;
    QVERIFY(!more.rect.isEmpty());
    QVERIFY(more.rect.right() < regionOf(*view, kHitGear).rect.left());
    QStringList texts;
    // The handler records every item's text and saves a picture. It then triggers Drawing Tools,
    // which toggles drawBar.
    test::whenMenu([&texts](QMenu* menu) {
      for (QAction* action : menu->actions()) texts << action->text();
      menu->grab().save(screenshotPath(QStringLiteral("chart_narrow_menu")));
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Drawing Tools")) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    const bool drawBar = view->doc().settings().drawBar;
    click(view, more);
    QVERIFY(texts.contains(QStringLiteral("I&ndicators")));
    QVERIFY(texts.contains(QStringLiteral("&Drawing Tools")));
    QCOMPARE(view->doc().settings().drawBar, !drawBar);
    // Back at full width the pencil returns and no overflow region is left.
    view->resize(1100, 720);
    view->grab();
    QVERIFY(!regionOf(*view, kHitPencil).rect.isEmpty());
    for (const HitRegion& hit : view->layout().hits) QVERIFY(hit.kind != kHitOverflow);
  }

  void failedDownloadShowsTheCachedSeries() {
    CChartView* view = open("CACHED");
    QVERIFY(view);
    QVERIFY(!view->doc().failed());
    const SharedQuoteSeries shown = view->doc().series();
    // The fixture built the service with this flag, so setting it makes the refresh below fail.
    m_failing = true;
    view->runCommand(34076);  // Refresh
    QVERIFY(QTest::qWaitFor([view] { return view->doc().failed(); }, kWaitMs));
    // After the failure the old series stays: same bar count, state loaded, and failed() true.
    QCOMPARE(view->doc().series()->bars.size(), shown->bars.size());
    QCOMPARE(view->doc().state(), ChartState::loaded);
    const QImage picture = view->grab().toImage();
    picture.save(screenshotPath(QStringLiteral("chart_offline")));
    // The orange "Offline – cached" line sits under the price box at the top right.
    bool orange = false;
    // Searches rows 40 to 99 of the rightmost 200 columns for one orange-enough pixel, and stops
    // at the first.
    for (int y = 40; y < 100 && !orange; ++y)
      for (int x = picture.width() - 200; x < picture.width() && !orange; ++x) {
        const QColor c = picture.pixelColor(x, y);
        orange = c.red() > 150 && c.green() > 70 && c.green() < 150 && c.blue() < 60;
      }
    QVERIFY(orange);
  }

  void badDataNeverBreaksThePanel() {
    struct Case {
      const char* symbol;
      ChartState state;
      std::size_t bars;
    };
    // Each case gives the state and bar count expected once the symbol has settled. A failed case
    // expects no bars.
    const Case cases[] = {{"NOPE", ChartState::failed, 0},
                          {"EMPTY", ChartState::failed, 0},
                          {"ONE", ChartState::loaded, 1},
                          {"ZERO", ChartState::loaded, 30},
                          {"HALF", ChartState::failed, 0}};
    // The SPLIT series carries one split and is drawn with every indicator on.
    CChartView* view = open("SPLIT");
    QVERIFY(view);
    QCOMPARE(view->doc().series()->splits.size(), std::size_t{1});
    view->doc().viewSettings().indicators = kAllIndicators;
    view->redraw();
    view->grab().save(screenshotPath(QStringLiteral("chart_all_indicators")));
    for (const Case& c : cases) {
      // Each symbol must settle within kWaitMs. A null series counts as zero bars.
      view->doc().SetSymbol(c.symbol);
      QVERIFY2(settle(), c.symbol);
      QVERIFY2(view->doc().state() == c.state, c.symbol);
      const std::size_t bars = view->doc().series() ? view->doc().series()->bars.size() : 0;
      QVERIFY2(bars == c.bars, c.symbol);
      // Wheel, hover, Ctrl+Left and a paint must all get through even with zero or one bar.
      wheel(view, view->rect().center(), 120);
      send(view, QEvent::MouseMove, view->rect().center());
      QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
      view->grab().save(screenshotPath(QStringLiteral("chart_bad_") + QString::fromLatin1(c.symbol).toLower()));
    }
    // The last case, HALF, leaves a failed document with an error text.
    QVERIFY(!view->doc().error().empty());
  }

  void settingsDialogRoundTripsEveryTab() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    test::BoxSeen seen;
    // whenModal runs this when openSettings below opens the dialog, so it is registered first.
    test::whenModal<CSettingsDlg>([&seen](CSettingsDlg* dialog) {
      QTabWidget* tabs = dialog->tabs();
      const auto combos = [&](int tab) { return tabs->widget(tab)->findChildren<QComboBox*>(); };
      const auto boxes = [&](int tab) { return tabs->widget(tab)->findChildren<QCheckBox*>(); };
      // Choosing interval index 0 moves the range combo to index 1 by itself.
      combos(CSettingsDlg::kChartTab).at(0)->setCurrentIndex(0);           // 1 minute
      QCOMPARE(combos(CSettingsDlg::kChartTab).at(1)->currentIndex(), 1);  // the range follows: 5 Days
      combos(CSettingsDlg::kChartTab).at(2)->setCurrentIndex(kStyleHollowCandles);
      boxes(CSettingsDlg::kChartTab).at(0)->setChecked(true);
      QComboBox* scheme = combos(CSettingsDlg::kColorsTab).at(0);
      // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
      // scheme handler.
      scheme->setCurrentIndex(4);
      emit scheme->activated(4);
      boxes(CSettingsDlg::kOverlaysTab).at(6 - 1 + 1)->setChecked(true);  // Bollinger Bands
      const auto overlayFields = tabs->widget(CSettingsDlg::kOverlaysTab)->findChildren<QLineEdit*>();
      // The spaces around 30 are accepted, and "2,5" is read as 2.5.
      overlayFields.at(6)->setText(QStringLiteral(" 30 "));  // Bollinger period, after MA and five periods
      overlayFields.at(7)->setText(QStringLiteral("2,5"));
      QCheckBox* rsi = boxes(CSettingsDlg::kPanesTab).at(0);
      rsi->setChecked(true);
      QLineEdit* rsiPeriod = tabs->widget(CSettingsDlg::kPanesTab)->findChildren<QLineEdit*>().at(0);
      // "abc" makes accept refuse: one information box appears, and the dialog turns to the panes
      // tab.
      rsiPeriod->setText(QStringLiteral("abc"));
      boxes(CSettingsDlg::kPrintingTab).at(1)->setChecked(false);
      tabs->setCurrentIndex(CSettingsDlg::kChartTab);
      test::answerBox(QMessageBox::Ok, &seen);
      dialog->accept();  // refused: the RSI period is no number
      QVERIFY(QTest::qWaitFor([&seen] { return seen.count == 1; }, 5000));
      QCOMPARE(tabs->currentIndex(), static_cast<int>(CSettingsDlg::kPanesTab));
      // An out-of-range period is clamped: 9999 becomes 500.
      rsiPeriod->setText(QStringLiteral("9999"));  // clamped, not refused
      dialog->accept();
    });
    view->openSettings();
    QCOMPARE(seen.text, QStringLiteral("Please enter a number for RSI."));
    QCOMPARE(seen.icon, QMessageBox::Information);
    const ChartSettings& s = view->doc().settings();
    QCOMPARE(s.interval, 0);
    QCOMPARE(s.range, 1);
    QCOMPARE(s.style, static_cast<int>(kStyleHollowCandles));
    QVERIFY(s.logScale);
    QCOMPARE(DetectScheme(s.colors), 4);
    QVERIFY(s.isOn(IndicatorId::bollinger));
    QCOMPARE(s.params.get(IntParam::bbPeriod), 30);
    QCOMPARE(s.params.get(RealParam::bbMult), 2.5);
    QVERIFY(s.isOn(IndicatorId::rsi));
    QCOMPARE(s.params.get(IntParam::rsiPeriod), 500);
    // Clearing the second printing box stores PrintHeader 0. DialogTab remembers the tab the
    // dialog was on.
    QCOMPARE(m_settings.number(kChartSettingsSection, "PrintHeader", 1), 0u);
    QCOMPARE(m_settings.number(kChartSettingsSection, "DialogTab", 9),
             static_cast<std::uint32_t>(CSettingsDlg::kPanesTab));
    // Without "Also use for new charts", the defaults section gets no Style key.
    QVERIFY(!m_settings.readText(kChartDefaultsSection, "Style"));  // "Also use for new charts" was not checked
    QVERIFY(settle());

    // Opened again, the dialog shows what was chosen; Cancel changes nothing.
    test::whenModal<CSettingsDlg>([](CSettingsDlg* dialog) {
      QCOMPARE(dialog->tabs()->currentIndex(), static_cast<int>(CSettingsDlg::kPanesTab));
      QCOMPARE(dialog->copy().params.get(IntParam::bbPeriod), 30);
      dialog->reject();
    });
    view->openSettings();
    QCOMPARE(view->doc().settings().params.get(IntParam::bbPeriod), 30);
  }

  void panelSurvivesARestart() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    view->doc().AddComparison("QQQ");
    view->doc().viewSettings().style = kStyleLine;
    // Command 34200 plus an indicator's id toggles that indicator.
    view->runCommand(34200 + static_cast<int>(IndicatorId::macd));
    QVERIFY(chartDefaults().settings.isOn(IndicatorId::macd));  // a toggled indicator becomes the default
    // Removing and re-adding leaves exactly one comparison to save.
    view->doc().RemoveComparisons();
    view->doc().AddComparison("QQQ");
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    const ChartWindow before = view->window();
    // The panel is saved, then destroyed as a restart would.
    SaveChartPanel(m_settings, *view);
    m_view.reset();

    // With an empty symbol, the panel comes back from m_settings: symbol, style, MACD, comparison
    // and window.
    view = open("");
    QVERIFY(view);
    QCOMPARE(view->doc().symbol(), std::string("ACME"));
    QCOMPARE(view->doc().settings().style, static_cast<int>(kStyleLine));
    QVERIFY(view->doc().settings().isOn(IndicatorId::macd));
    QCOMPARE(view->doc().comparisons().size(), std::size_t{1});
    QCOMPARE(view->window().count, before.count);
    QCOMPARE(view->window().first, before.first);
  }

  void picturesOfEveryStyleLightAndDark() {
    CChartView* view = open("SPY");
    QVERIFY(view);
    const QuoteSeries& series = *view->doc().series();
    std::vector<TradeMark> trades;
    // A mark on every 45th of the last 200 bars, at offsets 200, 155, 110, 65 and 20 from the end.
    // That makes five marks, each buy or not by whether its index is even.
    for (std::size_t i = series.bars.size() - 200; i < series.bars.size(); i += 45)
      trades.push_back({static_cast<DayNumber>((series.bars[i].time - 18000) / 86400), i % 2 == 0, "Trade"});
    view->setTradesProvider([trades](const std::string&) { return trades; });
    // Five zoom steps make the bars wide enough to show candle bodies.
    for (int zoom = 0; zoom < 5; ++zoom) QTest::keyClick(view, Qt::Key_Up);  // wide enough for candle bodies
    ChartSettings s = view->doc().settings();
    s.indicators = indicatorBit(IndicatorId::volume) | indicatorBit(IndicatorId::sma1) |
                   indicatorBit(IndicatorId::sma2) | indicatorBit(IndicatorId::bollinger) |
                   indicatorBit(IndicatorId::rsi) | indicatorBit(IndicatorId::macd);
    for (int dark = 0; dark < 2; ++dark) {
      s.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
      // Every style in both schemes. Each picture is named from the style's name, lower-cased with
      // underscores, plus the scheme.
      for (int style = 0; style < kStyleCount; ++style) {
        s.style = style;
        view->doc().ApplySettings(s);
        const QImage picture = view->grab().toImage();
        QVERIFY(
            picture.save(screenshotPath(QStringLiteral("chart_%1_%2")
                                            .arg(QString::fromLatin1(chartStyleName(style)).replace(' ', '_').toLower(),
                                                 dark ? QStringLiteral("dark") : QStringLiteral("light")))));
        // The middle pixel of row 1 must equal the scheme's background colour.
        QCOMPARE(picture.pixelColor(picture.width() / 2, 1), QColor::fromRgb(dark ? 0x131722 : 0xFFFFFF));
      }
    }
    // Narrow, all 400 bars in view: under 1.5 px a bar, each pixel column shows its extremes.
    view->resize(520, 640);
    // Range 10 at 520 px width gives under 1.5 px a slot.
    view->doc().SetRange(10);
    QVERIFY(settle());
    QVERIFY(view->layout().slotWidth < 1.5);
    view->grab().save(screenshotPath(QStringLiteral("chart_dense_dark")));
    // Leaving dark mode brings the chart back to the light scheme.
    view->followColorMode(false);
    QCOMPARE(DetectScheme(view->doc().settings().colors), kLightScheme);  // Dark follows the program back to Light
  }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ChartViewTest)
#include "chart_view_test.moc"
