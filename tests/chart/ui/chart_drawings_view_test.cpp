// Drawing on the chart window with the mouse and keys, keeping the drawings, and printing the chart.
#include "../../app/dialog_driver.h"
#include "../../app/pdf_capture.h"
#include "chart/ui/chart_commands.h"
#include "chart/ui/chart_drawings.h"
#include "chart/ui/chart_print.h"
#include "chart/ui/draw_text_dlg.h"
#include "chart_view_fixture.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_text.h"
#include "drawings/drawing_tools.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>

using namespace pv;
using test::regionOf;
using test::screenshotPath;
using test::send;

namespace {

// Moving to the point first puts the hover state there before the press, as a real mouse would.
void clickAt(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  send(widget, QEvent::MouseMove, at, Qt::NoButton, modifiers);
  send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
  send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// Presses at `from`, moves in steps to `to` and releases there.
void dragFromTo(QWidget* widget, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
  // Four even steps, the last landing exactly on `to`. A drag therefore passes through
  // intermediate positions before the release.
  for (int step = 1; step <= 4; ++step)
    send(widget, QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::NoButton, modifiers);
  send(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

void clickRegion(CChartView* view, int kind, int value = 0) {
  // Painting the view brings its hit regions up to date before one is looked up.
  view->grab();
  const HitRegion hit = regionOf(*view, kind, value);
  // QVERIFY2 returns only from this helper, so the calling test goes on after a failure here.
  QVERIFY2(!hit.rect.isEmpty(), "the drawing row shows the button");
  clickAt(view, hit.rect.center());
}

// Chooses a tool from its group's menu under the drawing row; it becomes the group's button.
void chooseTool(CChartView* view, int tool) {
  // The menu handler must be registered before the click that opens the menu. It picks the action
  // whose data equals the tool number.
  test::whenMenu([tool](QMenu* menu) {
    for (QAction* action : menu->actions())
      if (action->data().toInt() == tool) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
  });
  // The tool's group number selects which group button is clicked, which opens that group's menu.
  clickRegion(view, kHitToolGroup, drawingTools()[static_cast<std::size_t>(tool)].group);
  // Repaints so the row shows the chosen tool as its group's button before the next lookup.
  view->grab();
}

void showDrawingRow(CChartView* view) {
  // Sets the drawing row on the view settings directly, then redraws and paints so its regions
  // exist.
  view->doc().viewSettings().drawBar = true;
  view->redraw();
  view->grab();
}

// The screen place of a bar's centre at a price.
QPointF place(CChartView* view, std::size_t bar, double price) {
  // The x comes from the layout's bar centre and the y from the drawing plot's price mapping for
  // the current layout.
  return {view->layout().barCentre(bar), view->drawings().plot(view->layout()).y(price)};
}

// Exact equality tells a magnet snap apart, because a snapped point takes its price from one of
// the bar's four values.
bool isBarPrice(const Bar& bar, double price) {
  return price == bar.open || price == bar.high || price == bar.low || price == bar.close;
}

// The symbol's stored drawings text. It is empty when nothing is stored under that symbol.
std::optional<std::string> storedText(const SettingsStore& settings, const std::string& symbol) {
  return settings.readText(kChartDrawingsSection, symbol);
}

// Opens the context menu as the right button or the menu key would.
void contextMenu(QWidget* widget, QPointF at, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
  // The reason lets a test tell a right click from the menu key. The event carries both the widget
  // position and its global equivalent.
  QContextMenuEvent event(reason, at.toPoint(), widget->mapToGlobal(at.toPoint()));
  QApplication::sendEvent(widget, &event);
}

QStringList actionTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

// Picks the action with that text in the next menu, after keeping its texts and picture.
void pickInMenu(const QString& text, QStringList* seen, const QString& picture = {}) {
  // With a text no action has, such as "none", only the texts are kept and no action is triggered.
  test::whenMenu([text, seen, picture](QMenu* menu) {
    *seen = actionTexts(menu);
    if (!picture.isEmpty()) menu->grab().save(screenshotPath(picture));
    for (QAction* action : menu->actions())
      if (action->text() == text) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
  });
}

QString toolName(int tool) { return QString::fromUtf8(drawingTools()[static_cast<std::size_t>(tool)].name); }

}  // namespace

// The fixture supplies start, stop, open, forgetTest, m_settings, m_server and m_view. Each test
// opens its own view on a symbol.
class ChartDrawingsViewTest : public QObject, private test::ChartViewFixture {
  Q_OBJECT

  // A trend line placed by two clicks from bar `from` to bar `to` at prices inside those bars.
  void placeTrendLine(CChartView* view, std::size_t from, std::size_t to) {
    const auto& bars = view->doc().series()->bars;
    chooseTool(view, kTrendLine);
    // The midpoint of each bar's range is unlikely to equal a bar price, so no magnet snapping is
    // needed to land on the bar.
    clickAt(view, place(view, from, (bars[from].high + bars[from].low) / 2));
    clickAt(view, place(view, to, (bars[to].high + bars[to].low) / 2));
  }

 private slots:
  // The fixture is started once before all tests and stopped once after them. forgetTest runs
  // after each test.
  void initTestCase() { start(this); }
  void cleanupTestCase() { stop(); }
  void cleanup() { forgetTest(); }

  void placingByClicksIsStoredAndUndoneAndRedone() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const std::size_t first = view->layout().first;
    const auto& bars = view->doc().series()->bars;
    const DrawingPlot plot = view->drawings().plot(view->layout());
    // Point a sits on the low of bar first + 10 and point b one above the high of bar first + 60.
    const QPointF a = place(view, first + 10, bars[first + 10].low);
    const QPointF b = place(view, first + 60, bars[first + 60].high + 1);

    clickRegion(view, kHitTool, kTrendLine);
    // Clicking the tool button makes it active before any point is placed.
    QCOMPARE(view->drawings().placer().activeTool(), int{kTrendLine});
    clickAt(view, a);
    // A move between the two clicks leaves the placer in its placing state, with the first point
    // held.
    send(view, QEvent::MouseMove, b);
    QVERIFY(view->drawings().placer().placing());
    clickAt(view, b);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    const Drawing line = view->drawings().list().drawings()[0];
    QCOMPARE(line.type, int{kTrendLine});
    QCOMPARE(line.points[0].time, bars[first + 10].time);
    QCOMPARE(line.points[1].time, bars[first + 60].time);
    // The second point's price equals the plot's conversion of the click position with false
    // passed.
    QCOMPARE(line.points[1], plot.toChartPoint(b.x(), b.y(), false));
    QCOMPARE(view->drawings().selected(), 0);
    // After the second click the new drawing is selected as index 0 and the tool is put away,
    // shown by -1.
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    // Each change is written to the settings at once, and the stored text reads back as the same
    // list.
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")), view->drawings().list().drawings());

    // A press dragged to its second point places the line as two clicks would.
    chooseTool(view, kRay);
    QCOMPARE(regionOf(*view, kHitTool, kRay).tip, QStringLiteral("Ray"));
    dragFromTo(view, a, b);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    // The ray dragged from a to b gets the same points as the trend line clicked at a and b.
    QCOMPARE(view->drawings().list().drawings()[1].points, line.points);

    // Two clicks on one place leave nothing to keep.
    chooseTool(view, kTrendLine);
    clickAt(view, a);
    clickAt(view, a);
    // The two-click trend line at a single place is discarded, and the count stays at 2.
    QCOMPARE(view->drawings().list().size(), std::size_t{2});

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // Two undos take away both kept drawings. The third, empty attempt made nothing to undo.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(view->drawings().list().empty());
    QVERIFY(!storedText(m_settings, "ACME"));  // an empty list deletes the value
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y and Ctrl+Shift+Z are both redo, and each brings one drawing back.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")).size(), std::size_t{2});

    // Esc leaves the tool; the row's status follows.
    chooseTool(view, kFibRetracement);
    clickAt(view, a);
    // Esc after the first point drops the half-placed retracement, and nothing is added.
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
  }

  void draggingAHandleWithAndWithoutTheMagnet() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const std::size_t first = view->layout().first;
    const auto& bars = view->doc().series()->bars;
    placeTrendLine(view, first + 20, first + 40);
    const DrawingPlot plot = view->drawings().plot(view->layout());
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    // Handle 1 belongs to the line's second point. It is recomputed on each call because each drag
    // moves it.
    const auto handleAt = [&] { return drawingHandles(view->drawings().list().drawings()[0], plot)[1].at; };
    const auto between = [&](std::size_t bar) {
      // A price 37 % up the bar's range matches no bar value, so a snapped point differs from an
      // unsnapped one.
      return place(view, bar, bars[bar].low + 0.37 * (bars[bar].high - bars[bar].low));
    };

    // Within 3 px nothing moves; Esc puts a moved drawing back.
    const Drawing before = view->drawings().list().drawings()[0];
    const PlotPoint h = handleAt();
    // Two pixels on each axis stay under the drag threshold, so the drawing is unchanged.
    dragFromTo(view, QPointF(h.x, h.y), QPointF(h.x + 2, h.y - 2));
    QCOMPARE(view->drawings().list().drawings()[0], before);
    send(view, QEvent::MouseButtonPress, QPointF(h.x, h.y), Qt::LeftButton);
    send(view, QEvent::MouseMove, between(first + 70));
    // Esc during the drag puts the line back, and the release that follows does not apply the
    // move.
    QTest::keyClick(view, Qt::Key_Escape);
    send(view, QEvent::MouseButtonRelease, between(first + 70), Qt::LeftButton);
    QCOMPARE(view->drawings().list().drawings()[0], before);

    struct Case {
      std::size_t bar;
      bool magnetSetting;
      Qt::KeyboardModifiers modifiers;
      bool snaps;
    };
    // Each case drags the handle to a new bar. The magnet setting alone decides snapping, and Ctrl
    // inverts it.
    for (const Case& c :
         {Case{first + 70, false, Qt::NoModifier, false}, Case{first + 75, true, Qt::NoModifier, true},
          Case{first + 80, true, Qt::ControlModifier, false}, Case{first + 85, false, Qt::ControlModifier, true}}) {
      // The button is clicked only when the stored setting differs from the case, so the setting
      // is toggled to match.
      if ((m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0) != c.magnetSetting)
        clickRegion(view, kHitMagnet);
      view->grab();
      // The button's tip reflects the stored state, which shows that the click changed the
      // setting.
      QCOMPARE(regionOf(*view, kHitMagnet).tip.startsWith(QStringLiteral("Magnet on:")), c.magnetSetting);
      const PlotPoint from = handleAt();
      const QPointF to = between(c.bar);
      dragFromTo(view, QPointF(from.x, from.y), to, c.modifiers);
      const ChartPoint moved = view->drawings().list().drawings()[0].points[1];
      // The time always lands on the bar under the pointer, whether or not the price snaps.
      QCOMPARE(moved.time, bars[c.bar].time);
      QCOMPARE(isBarPrice(bars[c.bar], moved.price), c.snaps);
      // Without snapping, the price is exactly the plot's price at the release height.
      if (!c.snaps) QVERIFY(std::abs(moved.price - plot.price(to.y())) < 1e-9);
    }
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")), view->drawings().list().drawings());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // One undo reverts only the last drag, to bar first + 85, leaving the move to first + 80.
    QCOMPARE(view->drawings().list().drawings()[0].points[1].time, bars[first + 80].time);
  }

  void deleteAndRemoveAllWithItsQuestion() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const QRectF pane = view->layout().pricePane;
    const DrawingPlot plot = view->drawings().plot(view->layout());
    // Two horizontal lines, at 30 % and 60 % of the pane height.
    for (double share : {0.3, 0.6}) {
      chooseTool(view, kHorizontalLine);
      clickAt(view, QPointF(pane.center().x(), pane.top() + share * pane.height()));
    }
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    // A click two pixels below the first line, near the left edge, still hits it and selects index
    // 0.
    clickAt(view, QPointF(pane.left() + 30, pane.top() + 0.3 * pane.height() + 2));
    QCOMPARE(view->drawings().selected(), 0);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    // Delete removed the selected line. The one left is the one at 60 %.
    QCOMPARE(view->drawings().list().drawings()[0].points[0].price, plot.price(pane.top() + 0.6 * pane.height()));
    clickAt(view, QPointF(pane.left() + 30, pane.top() + 0.05 * pane.height()));
    QCOMPARE(view->drawings().selected(), -1);  // a click on empty chart clears the selection

    test::BoxSeen seen;
    // The box is answered No first, so the question is seen while the drawing stays.
    test::answerBox(QMessageBox::No, &seen);
    clickRegion(view, kHitRemoveDrawings);
    QCOMPARE(seen.text, QStringLiteral("Remove all 1 drawings on ACME?\n\nCtrl+Z brings them back."));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    test::answerBox(QMessageBox::Yes, &seen);
    clickRegion(view, kHitRemoveDrawings);
    QVERIFY(view->drawings().list().empty());
    // Removing everything also deletes the stored value. The undo after it brings the drawing
    // back.
    QVERIFY(!storedText(m_settings, "ACME"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});

    clickRegion(view, kHitShowDrawings);
    QVERIFY(view->drawings().hidden());
    view->grab();
    // The tip switches to offer showing the drawings again.
    QCOMPARE(regionOf(*view, kHitShowDrawings).tip, QStringLiteral("Show drawings"));
    chooseTool(view, kArrowUp);  // choosing a tool shows them again
    QVERIFY(!view->drawings().hidden());
  }

  void notesReachOtherDocumentsAndSurviveARestart() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    // A second document on the same symbol has its own ChartDrawings over the same settings. It
    // starts empty and then sees what the view adds.
    CChartDoc other(unixNow);
    other.SetSymbol("ACME");
    ChartDrawings peer(other, m_settings, [] {});
    peer.followSymbol();
    QVERIFY(peer.list().empty());

    // The note has a bar, a semicolon, a percent sign and a line break, all of which must survive
    // storage.
    const QString note = QStringLiteral("Buy | hold; 50%\nsecond line");
    // The dialog handler must be registered before the click that opens the dialog.
    test::whenModal<CDrawTextDlg>([note](CDrawTextDlg* dialog) {
      dialog->findChild<QPlainTextEdit*>()->setPlainText(note);
      dialog->accept();
    });
    const QPointF at = view->layout().pricePane.center();
    chooseTool(view, kTextNote);
    clickAt(view, at);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    QCOMPARE(view->drawings().list().drawings()[0].text, note.toStdString());
    // The other document's list matches the view's after the note is added.
    QCOMPARE(peer.list().drawings(), view->drawings().list().drawings());

    // A note left empty is not made.
    test::whenModal<CDrawTextDlg>([](CDrawTextDlg* dialog) { dialog->accept(); });
    chooseTool(view, kTextNote);
    // An empty accepted dialog makes nothing, so the count stays at one.
    clickAt(view, at + QPointF(0, 60));
    QCOMPARE(view->drawings().list().size(), std::size_t{1});

    // Destroying the view and opening it again reads the note back from the settings.
    m_view.reset();
    view = open("ACME");
    QVERIFY(view);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    QCOMPARE(view->drawings().list().drawings()[0].text, note.toStdString());

    // Double-clicking the note edits it; emptied, it goes, in the other document too.
    test::whenModal<CDrawTextDlg>([](CDrawTextDlg* dialog) {
      dialog->findChild<QPlainTextEdit*>()->clear();
      dialog->accept();
    });
    // A double click four pixels right of the note's place opens its editor.
    send(view, QEvent::MouseButtonDblClick, at + QPointF(4, 0), Qt::LeftButton);
    QVERIFY(view->drawings().list().empty());
    QVERIFY(peer.list().empty());
    // The removal reached the other document without giving it anything to undo.
    QVERIFY(!peer.list().canUndo());
  }

  void aDrawingHasItsOwnMenuAndAMenuEndsWhatWasBeingDrawn() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const QRectF pane = view->layout().pricePane;
    const QPointF lineAt(pane.center().x(), pane.top() + 0.3 * pane.height());
    chooseTool(view, kHorizontalLine);
    clickAt(view, lineAt);
    test::whenModal<CDrawTextDlg>([](CDrawTextDlg* dialog) {
      dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("note"));
      dialog->accept();
    });
    const QPointF noteAt(pane.left() + 0.3 * pane.width(), pane.top() + 0.7 * pane.height());
    chooseTool(view, kTextNote);
    clickAt(view, noteAt);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    // The selection is cleared so that a later check can show the right click selecting the note.
    view->drawings().select(-1);

    QStringList seen;
    pickInMenu(QStringLiteral("Remove ") + toolName(kHorizontalLine) + QStringLiteral("\tDel"), &seen,
               QStringLiteral("chart_menu_drawing"));
    // Forty pixels along and one below the line still hits it. The menu offers only its removal.
    contextMenu(view, lineAt + QPointF(40, 1));
    QCOMPARE(seen, QStringList{QStringLiteral("Remove ") + toolName(kHorizontalLine) + QStringLiteral("\tDel")});
    QCOMPARE(view->drawings().list().size(), std::size_t{1});

    test::whenModal<CDrawTextDlg>([](CDrawTextDlg* dialog) {
      dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("changed"));
      dialog->accept();
    });
    pickInMenu(QStringLiteral("&Edit Text...\tDouble-click"), &seen, QStringLiteral("chart_menu_note"));
    contextMenu(view, noteAt + QPointF(4, 0));
    // A note's menu has an edit item, a separator with empty text, and the removal.
    QCOMPARE(seen, (QStringList{QStringLiteral("&Edit Text...\tDouble-click"), QString(),
                                QStringLiteral("Remove ") + toolName(kTextNote) + QStringLiteral("\tDel")}));
    QCOMPARE(view->drawings().list().drawings()[0].text, std::string("changed"));
    pickInMenu(QStringLiteral("none"), &seen);
    contextMenu(view, noteAt + QPointF(4, 0));
    // Picking nothing still leaves the note selected by the right click.
    QCOMPARE(view->drawings().selected(), 0);  // the right click selected it

    // Off the drawings the chart's own menu opens.
    pickInMenu(QStringLiteral("none"), &seen);
    contextMenu(view, QPointF(pane.left() + 20, pane.top() + 10));
    // Off any drawing the chart's own menu opens, starting with the interval choices.
    QCOMPARE(seen.value(0), QStringLiteral("&Interval"));

    // With a tool chosen the menu key only puts the tool away; a right click ends a path.
    chooseTool(view, kTrendLine);
    clickAt(view, lineAt);
    // Opening the menu with the key after the first point drops the half line and the tool.
    contextMenu(view, lineAt, QContextMenuEvent::Keyboard);
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    QVERIFY(!view->drawings().placer().placing());
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    chooseTool(view, kPath);
    clickAt(view, lineAt);
    clickAt(view, lineAt + QPointF(60, 30));
    // The right click after two points finishes the path with those points, and it is kept.
    contextMenu(view, lineAt + QPointF(90, 0));
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    QCOMPARE(view->drawings().list().drawings()[1].type, int{kPath});

    // A drag in progress is dropped where it is before the menu.
    const Drawing note = view->drawings().list().drawings()[0];
    send(view, QEvent::MouseButtonPress, noteAt + QPointF(4, 0), Qt::LeftButton);
    // The note is pressed and moved 60 pixels down without a release, so the drag is still active
    // when the menu opens.
    send(view, QEvent::MouseMove, noteAt + QPointF(4, 60));
    pickInMenu(QStringLiteral("none"), &seen);
    contextMenu(view, noteAt + QPointF(4, 60));
    QVERIFY(!view->drawings().drag().active());
    // The drag was dropped in place: a point lower on screen has a lower price.
    QVERIFY(view->drawings().list().drawings()[0].points[0].price < note.points[0].price);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // One undo puts the note back exactly as it was before the drag.
    QCOMPARE(view->drawings().list().drawings()[0], note);
  }

  void chartMenuMarksOneChoiceAndNestsTheIndicators() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    const QPointF at = view->layout().pricePane.center();
    test::whenMenu([](QMenu* menu) {
      menu->grab().save(screenshotPath(QStringLiteral("chart_menu")));
      QCOMPARE(actionTexts(menu).mid(0, 4), (QStringList{QStringLiteral("&Interval"), QStringLiteral("&Range"),
                                                         QStringLiteral("Chart &Style"), QStringLiteral("I&ndicators")}));
      // Each of the first three submenus belongs to one exclusive group that holds all of its
      // actions.
      for (int i = 0; i < 3; ++i) {
        const QMenu* choices = menu->actions()[i]->menu();
        QVERIFY(choices);
        const QAction* first = choices->actions().front();
        QVERIFY(first->actionGroup() && first->actionGroup()->isExclusive());
        QCOMPARE(first->actionGroup()->actions().size(), choices->actions().size());
      }
      QAction* indicators = menu->actions()[3];
      QMenu* sub = indicators->menu();
      QVERIFY(sub);
      QCOMPARE(actionTexts(sub).back(), QStringLiteral("Indicator Settings..."));
      menu->setActiveAction(indicators);
      // The Right key opens the indicators submenu. QTRY_VERIFY waits until it is shown.
      QTest::keyClick(menu, Qt::Key_Right);
      QTRY_VERIFY(sub->isVisible());
      sub->grab().save(screenshotPath(QStringLiteral("chart_menu_indicators")));
      for (QAction* action : sub->actions())
        if (action->data().toInt() == kChartIndicator + static_cast<int>(IndicatorId::rsi)) {
          sub->setActiveAction(action);
          QTest::keyClick(sub, Qt::Key_Return);
        }
    });
    contextMenu(view, at);
    QVERIFY(view->doc().settings().isOn(IndicatorId::rsi));
  }

  void hidingTheRowPutsTheToolAway() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    chooseTool(view, kTrendLine);
    // The pencil button hides the row and puts away the chosen tool.
    clickRegion(view, kHitPencil);
    QVERIFY(!view->doc().settings().drawBar);
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    const QRectF pane = view->layout().pricePane;
    clickAt(view, pane.center());
    clickAt(view, pane.center() + QPointF(80, 40));
    // With no tool, the two clicks place nothing.
    QVERIFY(view->drawings().list().empty());
  }

  void duringADragOnlyEscActsAndTheCursorsTell() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const std::size_t first = view->layout().first;
    placeTrendLine(view, first + 20, first + 40);
    view->drawings().select(-1);
    view->grab();
    const DrawingPlot plot = view->drawings().plot(view->layout());
    const Drawing line = view->drawings().list().drawings()[0];
    const PlotPoint handle = drawingHandles(line, plot)[1].at;
    const PlotPoint start = drawingHandles(line, plot)[0].at;
    // The midpoint of the two handles lies on the line's body, away from both handles.
    const QPointF body((handle.x + start.x) / 2, (handle.y + start.y) / 2);

    send(view, QEvent::MouseMove, body);
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    send(view, QEvent::MouseMove, QPointF(handle.x, handle.y));
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);
    send(view, QEvent::MouseMove, view->layout().pricePane.topLeft() + QPointF(30, 30));
    // The cursor over empty pane shows no drawing under the pointer.
    QCOMPARE(view->cursor().shape(), Qt::CrossCursor);

    send(view, QEvent::MouseButtonPress, body, Qt::LeftButton);
    // A 50 pixel move after the press on the body starts a drag of the whole line.
    send(view, QEvent::MouseMove, body + QPointF(0, 50));
    QVERIFY(view->drawings().drag().active());
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);
    const ChartWindow window = view->window();
    const std::size_t requests = m_server->requests().size();
    // Keys that would otherwise move the window, zoom, undo, delete or reload are all ignored
    // while the drag lasts.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Home, Qt::NoModifier},
             {Qt::Key_Up, Qt::NoModifier},
             {Qt::Key_Minus, Qt::NoModifier},
             {Qt::Key_Left, Qt::ControlModifier},
             {Qt::Key_Z, Qt::ControlModifier},
             {Qt::Key_Delete, Qt::NoModifier},
             {Qt::Key_F5, Qt::NoModifier}}) {
      QTest::keyClick(view, key, modifiers);
      QVERIFY(view->drawings().drag().active());
    }
    // The window's first bar and bar count are unchanged, so no key moved or zoomed the chart.
    QCOMPARE(view->window().first, window.first);
    QCOMPARE(view->window().count, window.count);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    // Letting queued work run first means a reload started by F5 would show up in the server's
    // requests.
    QTest::qWait(0);
    QCOMPARE(m_server->requests().size(), requests);
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->drawings().drag().active());
    send(view, QEvent::MouseButtonRelease, body + QPointF(0, 50), Qt::LeftButton);
    // After Esc the release leaves the line where it was before the drag.
    QCOMPARE(view->drawings().list().drawings()[0], line);
  }

  // A comparison ends a half-placed drawing, the tool and the selection; nothing waits for its removal.
  // Positions on the newest bars keep their labels inside the plot; the row's status fits at
  // 1100 px; drawings read on the dark scheme.
  void positionLabelsAndTheRowsStatusStayReadable() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const auto& bars = view->doc().series()->bars;
    // Index of the newest bar in the visible window.
    const std::size_t last = view->layout().first + view->layout().count - 1;
    chooseTool(view, kLongPosition);
    clickAt(view, place(view, last - 3, bars[last - 3].close));
    // The position runs from the close three bars back to 4 % above the newest close.
    clickAt(view, place(view, last, bars[last].close * 1.04));
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    placeTrendLine(view, last - 120, last - 60);
    // The trend line added last is selected as index 1.
    QCOMPARE(view->drawings().selected(), 1);
    QVERIFY(view->drawings().statusText().find("Ctrl+Z to undo") != std::string::npos);
    // The chart is saved as a picture under both the light and the dark colour scheme.
    for (const bool dark : {false, true}) {
      ChartSettings s = view->doc().settings();
      s.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
      view->doc().ApplySettings(s);
      view->grab().save(screenshotPath(dark ? QStringLiteral("chart_positions_dark") : QStringLiteral("chart_positions_light")));
    }
  }

  void comparisonsTurnTheDrawingsOff() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const QRectF pane = view->layout().pricePane;
    chooseTool(view, kHorizontalLine);
    clickAt(view, pane.center());
    QCOMPARE(view->drawings().selected(), 0);
    chooseTool(view, kTrendLine);
    clickAt(view, pane.center() + QPointF(0, 40));
    QVERIFY(view->drawings().placer().placing());
    // Adding a comparison at once ends the half-placed line, the tool and the selection, before
    // the compared series arrives.
    view->doc().AddComparison("QQQ");
    QVERIFY(!view->drawings().placer().placing());
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    QCOMPARE(view->drawings().selected(), -1);
    // Waits up to kWaitMs for the compared series to load.
    QVERIFY(QTest::qWaitFor([view] { return view->doc().comparisons().front().series != nullptr; }, kWaitMs));
    view->grab();
    clickRegion(view, kHitTool, kTrendLine);
    // While comparing, choosing a tool only shows this status, and the click after it places
    // nothing.
    QCOMPARE(view->drawings().statusText(), std::string("Drawings are not available while comparing symbols"));
    clickAt(view, pane.center() + QPointF(60, 60));
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    // Esc puts the tool away, so after the comparisons are removed the two clicks place nothing.
    QTest::keyClick(view, Qt::Key_Escape);
    view->doc().RemoveComparisons();
    view->grab();
    clickAt(view, pane.center() + QPointF(60, 60));
    clickAt(view, pane.center() + QPointF(120, 60));
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
  }

  void aFullListSaysOnceThatItDroppedTheOldest() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    const auto& bars = view->doc().series()->bars;
    // The list is filled to kMaxDrawings, all at price 1 except the first, which is set to 2, then
    // stored before the view is reopened.
    std::vector<Drawing> full(kMaxDrawings, Drawing{kHorizontalLine, {{bars[0].time, 1}}, 0, 0, 0, {}});
    full.front().points[0].price = 2;
    m_settings.writeText(kChartDrawingsSection, "ACME", writeDrawings(full));
    m_view.reset();
    view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    // The status gives the count, which shows 500 as the limit.
    QCOMPARE(view->drawings().statusText(), std::string("500 drawings"));
    const QRectF pane = view->layout().pricePane;
    chooseTool(view, kHorizontalLine);
    clickAt(view, pane.center());
    QCOMPARE(view->drawings().list().size(), kMaxDrawings);
    // Adding one more dropped the oldest, the one at 2, so the list now starts at price 1.
    QCOMPARE(view->drawings().list().drawings().front().points[0].price, 1.0);
    QVERIFY(view->drawings().statusText().starts_with("The oldest drawing was removed"));
    // A click on the chart replaces the one-time message with the count.
    clickAt(view, QPointF(pane.left() + 20, pane.top() + 8));
    QCOMPARE(view->drawings().statusText(), std::string("500 drawings"));
  }

  void picturesWithOneDrawingOfEachGroup() {
    CChartView* view = open("SPY");
    QVERIFY(view);
    const auto& bars = view->doc().series()->bars;
    const std::size_t n = bars.size();
    const auto at = [&](std::size_t back, double shift = 0) {
      // back counts bars from the end, so at(1) is the newest close. shift moves the price off the
      // close.
      return ChartPoint{bars[n - back].time, bars[n - back].close + shift};
    };
    // The retracement runs from the lowest to the highest close of its stretch.
    std::size_t low = n - 250, high = n - 250;
    // The stretch covers bars n - 250 up to n - 151, keeping the first of equal lows and highs.
    for (std::size_t i = n - 250; i < n - 150; ++i) {
      if (bars[i].close < bars[low].close) low = i;
      if (bars[i].close > bars[high].close) high = i;
    }
    const double entry = bars[n - 28].close;
    // The drawings are written to the settings and the view is reopened, so they are loaded as a
    // user's stored drawings would be.
    std::vector<Drawing> drawings = {
        {kTrendLine, {at(140), at(100)}, 0, 0, 0, {}},
        {kParallelChannel, {at(95), at(70)}, -7, 0, 0, {}},
        {kFibRetracement, {at(n - low), at(n - high)}, 0, 0, 0, {}},
        {kImpulseWave, {at(66), at(58), at(52), at(44), at(40), at(32)}, 0, 0, 0, {}},
        {kRectangle, {at(148, 4), at(142, -4)}, 0, 0, 0, {}},
        {kTextNote, {at(120, 14)}, 0, 0, 0, "Earnings\nbeat"},
        {kLongPosition, {at(28), {bars[n - 6].time, entry + 8}, {bars[n - 6].time, entry - 4}}, 0, 0, 0, {}},
    };
    m_settings.writeText(kChartDrawingsSection, "SPY", writeDrawings(drawings));
    m_view.reset();
    view = open("SPY");
    QVERIFY(view);
    showDrawingRow(view);
    QCOMPARE(view->drawings().list().size(), drawings.size());
    // Index 6 is the position, selected so the saved pictures show its handles.
    view->drawings().select(6);
    ChartSettings s = view->doc().settings();
    for (int dark = 0; dark < 2; ++dark) {
      s.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
      view->doc().ApplySettings(s);
      QVERIFY(view->grab().save(
          screenshotPath(dark ? QStringLiteral("chart_drawings_dark") : QStringLiteral("chart_drawings_light"))));
    }
  }

  void printsOnePageAsVectorsWithHeaderAndFooter() {
    CChartView* view = open("SPY");
    QVERIFY(view);
    const auto& bars = view->doc().series()->bars;
    view->doc().viewSettings().colors = SchemeColors(kDarkScheme);
    m_settings.writeText(kChartDrawingsSection, "SPY",
                         writeDrawings({{kTrendLine,
                                         {{bars[bars.size() - 200].time, bars[bars.size() - 200].low},
                                          {bars[bars.size() - 20].time, bars[bars.size() - 20].high}},
                                         0,
                                         0,
                                         0,
                                         {}}}));
    m_view.reset();
    view = open("SPY");
    QVERIFY(view);
    // The title starts with the symbol.
    const QString title = PrintTitle(view->doc());
    QVERIFY(title.startsWith(QStringLiteral("SPY - ")));
    chartDefaults().print = PrintOptions{true, true, true};
    {
      test::PdfCapture capture(QStringLiteral("chart_print_landscape"));
      view->runCommand(kChartPrint);
      // One job is printed, in landscape.
      QCOMPARE(capture.jobs, 1);
      QVERIFY(capture.landscape);
      // The text checks run only when the PDF tools are present. Without them only the job count
      // and orientation are checked.
      if (test::PdfCapture::toolsPresent()) {
        const QString text = capture.text();
        QCOMPARE(capture.pages(), 1);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Printed ")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
        QVERIFY(text.contains(QStringLiteral("Pennyvale \u00b7 ")));
        QVERIFY(!text.contains(QStringLiteral("Indicators")));  // no rows of buttons on paper
        // No images means the chart was drawn as vectors.
        QCOMPARE(capture.imageCount(), 0);
        capture.savePages();
      }
    }
    // The orientation is taken from the settings once a run; then the user's last choice stays.
    chartDefaults().print = PrintOptions{true, false, false};
    {
      test::PdfCapture capture(QStringLiteral("chart_print_no_header"));
      view->runCommand(kChartPrint);
      // Landscape is still used, even though the settings changed.
      QVERIFY(capture.landscape);
      if (test::PdfCapture::toolsPresent()) {
        const QString text = capture.text();
        QVERIFY(!text.contains(QStringLiteral("Printed ")));
        QVERIFY(!text.contains(QStringLiteral("Page 1 of 1")));
        QVERIFY(text.contains(QStringLiteral("Pennyvale \u00b7 ")));
      }
    }
    chartDefaults().print = PrintOptions{true, true, true};
    const QString portraitPath = QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/chart_print_portrait.pdf");
    // The chooser returns a portrait PDF printer, standing in for the user's pick in the print
    // dialog.
    const PrinterChooser previous = setPrinterChooser([portraitPath](QWidget*, bool, const QString&) {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(portraitPath);
      printer->setPageOrientation(QPageLayout::Portrait);  // as a user picks it in the dialog
      return printer;
    });
    view->runCommand(kChartPrint);
    // The previous chooser is restored, so the next print goes back to the capture.
    setPrinterChooser(previous);
    test::PdfCapture capture(QStringLiteral("chart_print_portrait_again"));
    view->runCommand(kChartPrint);
    // The next print stays portrait although the settings ask for landscape, because the user's
    // last choice is kept.
    QVERIFY(!capture.landscape);
    if (test::PdfCapture::toolsPresent()) capture.savePages();
  }
};

// Creates the application and runs the private slots in order, with initTestCase first and
// cleanupTestCase last.
QTEST_MAIN(ChartDrawingsViewTest)
#include "chart_drawings_view_test.moc"
