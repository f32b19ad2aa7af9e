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

#include <QApplication>
#include <QPlainTextEdit>

using namespace pv;
using test::regionOf;
using test::screenshotPath;
using test::send;

namespace {

void clickAt(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  send(widget, QEvent::MouseMove, at, Qt::NoButton, modifiers);
  send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
  send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// Presses at `from`, moves in steps to `to` and releases there.
void dragFromTo(QWidget* widget, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
  for (int step = 1; step <= 4; ++step)
    send(widget, QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::NoButton, modifiers);
  send(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

void clickRegion(CChartView* view, int kind, int value = 0) {
  view->grab();
  const HitRegion hit = regionOf(*view, kind, value);
  QVERIFY2(!hit.rect.isEmpty(), "the drawing row shows the button");
  clickAt(view, hit.rect.center());
}

// Chooses a tool from its group's menu under the drawing row; it becomes the group's button.
void chooseTool(CChartView* view, int tool) {
  test::whenMenu([tool](QMenu* menu) {
    for (QAction* action : menu->actions())
      if (action->data().toInt() == tool) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
  });
  clickRegion(view, kHitToolGroup, drawingTools()[static_cast<std::size_t>(tool)].group);
  view->grab();
}

void showDrawingRow(CChartView* view) {
  view->doc().viewSettings().drawBar = true;
  view->redraw();
  view->grab();
}

// The screen place of a bar's centre at a price.
QPointF place(CChartView* view, std::size_t bar, double price) {
  return {view->layout().barCentre(bar), view->drawings().plot(view->layout()).y(price)};
}

bool isBarPrice(const Bar& bar, double price) {
  return price == bar.open || price == bar.high || price == bar.low || price == bar.close;
}

std::optional<std::string> storedText(const SettingsStore& settings, const std::string& symbol) {
  return settings.readText(kChartDrawingsSection, symbol);
}

}  // namespace

class ChartDrawingsViewTest : public QObject, private test::ChartViewFixture {
  Q_OBJECT

  // A trend line placed by two clicks from bar `from` to bar `to` at prices inside those bars.
  void placeTrendLine(CChartView* view, std::size_t from, std::size_t to) {
    const auto& bars = view->doc().series()->bars;
    chooseTool(view, kTrendLine);
    clickAt(view, place(view, from, (bars[from].high + bars[from].low) / 2));
    clickAt(view, place(view, to, (bars[to].high + bars[to].low) / 2));
  }

 private slots:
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
    const QPointF a = place(view, first + 10, bars[first + 10].low);
    const QPointF b = place(view, first + 60, bars[first + 60].high + 1);

    clickRegion(view, kHitTool, kTrendLine);
    QCOMPARE(view->drawings().placer().activeTool(), int{kTrendLine});
    clickAt(view, a);
    send(view, QEvent::MouseMove, b);
    QVERIFY(view->drawings().placer().placing());
    clickAt(view, b);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    const Drawing line = view->drawings().list().drawings()[0];
    QCOMPARE(line.type, int{kTrendLine});
    QCOMPARE(line.points[0].time, bars[first + 10].time);
    QCOMPARE(line.points[1].time, bars[first + 60].time);
    QCOMPARE(line.points[1], plot.toChartPoint(b.x(), b.y(), false));
    QCOMPARE(view->drawings().selected(), 0);
    QCOMPARE(view->drawings().placer().activeTool(), -1);
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")), view->drawings().list().drawings());

    // A press dragged to its second point places the line as two clicks would.
    chooseTool(view, kRay);
    QCOMPARE(regionOf(*view, kHitTool, kRay).tip, QStringLiteral("Ray"));
    dragFromTo(view, a, b);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    QCOMPARE(view->drawings().list().drawings()[1].points, line.points);

    // Two clicks on one place leave nothing to keep.
    chooseTool(view, kTrendLine);
    clickAt(view, a);
    clickAt(view, a);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(view->drawings().list().empty());
    QVERIFY(!storedText(m_settings, "ACME"));  // an empty list deletes the value
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")).size(), std::size_t{2});

    // Esc leaves the tool; the row's status follows.
    chooseTool(view, kFibRetracement);
    clickAt(view, a);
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
    const auto handleAt = [&] { return drawingHandles(view->drawings().list().drawings()[0], plot)[1].at; };
    const auto between = [&](std::size_t bar) {
      return place(view, bar, bars[bar].low + 0.37 * (bars[bar].high - bars[bar].low));
    };

    // Within 3 px nothing moves; Esc puts a moved drawing back.
    const Drawing before = view->drawings().list().drawings()[0];
    const PlotPoint h = handleAt();
    dragFromTo(view, QPointF(h.x, h.y), QPointF(h.x + 2, h.y - 2));
    QCOMPARE(view->drawings().list().drawings()[0], before);
    send(view, QEvent::MouseButtonPress, QPointF(h.x, h.y), Qt::LeftButton);
    send(view, QEvent::MouseMove, between(first + 70));
    QTest::keyClick(view, Qt::Key_Escape);
    send(view, QEvent::MouseButtonRelease, between(first + 70), Qt::LeftButton);
    QCOMPARE(view->drawings().list().drawings()[0], before);

    struct Case {
      std::size_t bar;
      bool magnetSetting;
      Qt::KeyboardModifiers modifiers;
      bool snaps;
    };
    for (const Case& c :
         {Case{first + 70, false, Qt::NoModifier, false}, Case{first + 75, true, Qt::NoModifier, true},
          Case{first + 80, true, Qt::ControlModifier, false}, Case{first + 85, false, Qt::ControlModifier, true}}) {
      if ((m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0) != c.magnetSetting)
        clickRegion(view, kHitMagnet);
      view->grab();
      QCOMPARE(regionOf(*view, kHitMagnet).tip.startsWith(QStringLiteral("Magnet on:")), c.magnetSetting);
      const PlotPoint from = handleAt();
      const QPointF to = between(c.bar);
      dragFromTo(view, QPointF(from.x, from.y), to, c.modifiers);
      const ChartPoint moved = view->drawings().list().drawings()[0].points[1];
      QCOMPARE(moved.time, bars[c.bar].time);
      QCOMPARE(isBarPrice(bars[c.bar], moved.price), c.snaps);
      if (!c.snaps) QVERIFY(std::abs(moved.price - plot.price(to.y())) < 1e-9);
    }
    QCOMPARE(readDrawings(storedText(m_settings, "ACME").value_or("")), view->drawings().list().drawings());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->drawings().list().drawings()[0].points[1].time, bars[first + 80].time);
  }

  void deleteAndRemoveAllWithItsQuestion() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    const QRectF pane = view->layout().pricePane;
    const DrawingPlot plot = view->drawings().plot(view->layout());
    for (double share : {0.3, 0.6}) {
      chooseTool(view, kHorizontalLine);
      clickAt(view, QPointF(pane.center().x(), pane.top() + share * pane.height()));
    }
    QCOMPARE(view->drawings().list().size(), std::size_t{2});
    clickAt(view, QPointF(pane.left() + 30, pane.top() + 0.3 * pane.height() + 2));
    QCOMPARE(view->drawings().selected(), 0);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    QCOMPARE(view->drawings().list().drawings()[0].points[0].price, plot.price(pane.top() + 0.6 * pane.height()));
    clickAt(view, QPointF(pane.left() + 30, pane.top() + 0.05 * pane.height()));
    QCOMPARE(view->drawings().selected(), -1);  // a click on empty chart clears the selection

    test::BoxSeen seen;
    test::answerBox(QMessageBox::No, &seen);
    clickRegion(view, kHitRemoveDrawings);
    QCOMPARE(seen.text, QStringLiteral("Remove all 1 drawings on ACME?\n\nCtrl+Z brings them back."));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    test::answerBox(QMessageBox::Yes, &seen);
    clickRegion(view, kHitRemoveDrawings);
    QVERIFY(view->drawings().list().empty());
    QVERIFY(!storedText(m_settings, "ACME"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});

    clickRegion(view, kHitShowDrawings);
    QVERIFY(view->drawings().hidden());
    view->grab();
    QCOMPARE(regionOf(*view, kHitShowDrawings).tip, QStringLiteral("Show drawings"));
    chooseTool(view, kArrowUp);  // choosing a tool shows them again
    QVERIFY(!view->drawings().hidden());
  }

  void notesReachOtherDocumentsAndSurviveARestart() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    CChartDoc other(unixNow);
    other.SetSymbol("ACME");
    ChartDrawings peer(other, m_settings, [] {});
    peer.followSymbol();
    QVERIFY(peer.list().empty());

    const QString note = QStringLiteral("Buy | hold; 50%\nsecond line");
    test::whenModal<CDrawTextDlg>([note](CDrawTextDlg* dialog) {
      dialog->findChild<QPlainTextEdit*>()->setPlainText(note);
      dialog->accept();
    });
    const QPointF at = view->layout().pricePane.center();
    chooseTool(view, kTextNote);
    clickAt(view, at);
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
    QCOMPARE(view->drawings().list().drawings()[0].text, note.toStdString());
    QCOMPARE(peer.list().drawings(), view->drawings().list().drawings());

    // A note left empty is not made.
    test::whenModal<CDrawTextDlg>([](CDrawTextDlg* dialog) { dialog->accept(); });
    chooseTool(view, kTextNote);
    clickAt(view, at + QPointF(0, 60));
    QCOMPARE(view->drawings().list().size(), std::size_t{1});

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
    send(view, QEvent::MouseButtonDblClick, at + QPointF(4, 0), Qt::LeftButton);
    QVERIFY(view->drawings().list().empty());
    QVERIFY(peer.list().empty());
    QVERIFY(!peer.list().canUndo());
  }

  void comparisonsTurnTheDrawingsOff() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    chooseTool(view, kHorizontalLine);
    view->doc().AddComparison("QQQ");
    QVERIFY(QTest::qWaitFor([view] { return view->doc().comparisons().front().series != nullptr; }, kWaitMs));
    view->grab();
    clickAt(view, view->layout().pricePane.center());
    QVERIFY(view->drawings().list().empty());
    QCOMPARE(view->drawings().statusText(), std::string("Drawings are not available while comparing symbols"));
    view->doc().RemoveComparisons();
    view->grab();
    clickAt(view, view->layout().pricePane.center());
    QCOMPARE(view->drawings().list().size(), std::size_t{1});
  }

  void aFullListSaysOnceThatItDroppedTheOldest() {
    CChartView* view = open("ACME");
    QVERIFY(view);
    const auto& bars = view->doc().series()->bars;
    std::vector<Drawing> full(kMaxDrawings, Drawing{kHorizontalLine, {{bars[0].time, 1}}, 0, 0, 0, {}});
    full.front().points[0].price = 2;
    m_settings.writeText(kChartDrawingsSection, "ACME", writeDrawings(full));
    m_view.reset();
    view = open("ACME");
    QVERIFY(view);
    showDrawingRow(view);
    QCOMPARE(view->drawings().statusText(), std::string("500 drawings"));
    const QRectF pane = view->layout().pricePane;
    chooseTool(view, kHorizontalLine);
    clickAt(view, pane.center());
    QCOMPARE(view->drawings().list().size(), kMaxDrawings);
    QCOMPARE(view->drawings().list().drawings().front().points[0].price, 1.0);
    QVERIFY(view->drawings().statusText().starts_with("The oldest drawing was removed"));
    clickAt(view, QPointF(pane.left() + 20, pane.top() + 8));
    QCOMPARE(view->drawings().statusText(), std::string("500 drawings"));
  }

  void picturesWithOneDrawingOfEachGroup() {
    CChartView* view = open("SPY");
    QVERIFY(view);
    const auto& bars = view->doc().series()->bars;
    const std::size_t n = bars.size();
    const auto at = [&](std::size_t back, double shift = 0) {
      return ChartPoint{bars[n - back].time, bars[n - back].close + shift};
    };
    // The retracement runs from the lowest to the highest close of its stretch.
    std::size_t low = n - 250, high = n - 250;
    for (std::size_t i = n - 250; i < n - 150; ++i) {
      if (bars[i].close < bars[low].close) low = i;
      if (bars[i].close > bars[high].close) high = i;
    }
    const double entry = bars[n - 28].close;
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
    const QString title = PrintTitle(view->doc());
    QVERIFY(title.startsWith(QStringLiteral("SPY - ")));
    chartDefaults().print = PrintOptions{true, true, true};
    {
      test::PdfCapture capture(QStringLiteral("chart_print_landscape"));
      view->runCommand(kChartPrint);
      QCOMPARE(capture.jobs, 1);
      QVERIFY(capture.landscape);
      if (test::PdfCapture::toolsPresent()) {
        const QString text = capture.text();
        QCOMPARE(capture.pages(), 1);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Printed ")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
        QVERIFY(text.contains(QStringLiteral("Pennyvale \u00b7 ")));
        QVERIFY(!text.contains(QStringLiteral("Indicators")));  // no rows of buttons on paper
        QCOMPARE(capture.imageCount(), 0);
        capture.savePages();
      }
    }
    // The orientation is taken from the settings once a run; then the user's last choice stays.
    chartDefaults().print = PrintOptions{true, false, false};
    {
      test::PdfCapture capture(QStringLiteral("chart_print_no_header"));
      view->runCommand(kChartPrint);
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
    const PrinterChooser previous = setPrinterChooser([portraitPath](QWidget*, bool, const QString&) {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(portraitPath);
      printer->setPageOrientation(QPageLayout::Portrait);  // as a user picks it in the dialog
      return printer;
    });
    view->runCommand(kChartPrint);
    setPrinterChooser(previous);
    test::PdfCapture capture(QStringLiteral("chart_print_portrait_again"));
    view->runCommand(kChartPrint);
    QVERIFY(!capture.landscape);
    if (test::PdfCapture::toolsPresent()) capture.savePages();
  }
};

QTEST_MAIN(ChartDrawingsViewTest)
#include "chart_drawings_view_test.moc"
