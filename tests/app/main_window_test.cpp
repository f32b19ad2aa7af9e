/*
 * Starts the whole application through test::RunningApp on node 100, seeds eight quotes and checks
 * the main window's list and frame: rows in a portfolio group, status panes, header sorting saved
 * to settings, keyboard expand and collapse of lots, dark mode from the settings dialog, and node
 * commands. Each test gets a new running app from init, and cleanup destroys it. grab saves
 * screenshots of the frame into the screenshot folder.
 */
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/nav_tree.h"
#include "app/portfolio_app.h"
#include "app/quote_list.h"
#include "model/settings_store.h"
#include "dialog_driver.h"
#include "running_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace pv;

namespace {

// Derives the percent change from the previous close, last minus change: 212.49 with a change of
// 3.12 gives 3.12 / 209.37 × 100 ≈ 1.49. The open is set halfway between the previous close and
// the last price.
Quote quote(double last, double change, double volume = 1e6) {
  Quote q;
  q.last = last;
  q.change = change;
  q.changePercent = change / (last - change) * 100;
  q.volume = volume;
  q.hasVolume = true;
  q.open = last - change / 2;
  q.hasOpen = true;
  q.time = 1718900000;
  return q;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::RunningApp> m_run;

  CMainFrame& frame() { return m_run->frame(); }
  CQuoteList& list() { return *frame().quoteList(); }

  // Returns -1 when no row has that symbol and kind, which the collapse test relies on.
  int rowOf(const std::string& symbol, RowKind kind) {
    for (int i = 0; i < list().model().rowCount(); ++i) {
      const ListRow* row = list().model().rowAt(i);
      if (row->symbol == symbol && row->kind == kind) return i;
    }
    return -1;
  }

  void grab(const char* name) {
    QTest::qWait(50);  // palette and style changes arrive as events
    // The folder is created first, because the save fails when the directory does not exist.
    QDir().mkpath(PENNYVALE_SCREENSHOT_DIR);
    QVERIFY(frame().grab().save(QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/%1.png").arg(name)));
  }

 private slots:
  void init() {
    m_run = std::make_unique<test::RunningApp>();
    // The saved layout node makes the app start with node 100 selected.
    m_run->settings.writeText("Layout", "Node", "100");
    QVERIFY(m_run->start());
    QuoteTable& quotes = m_run->app->quotes();
    quotes.set("AAPL", quote(212.49, 3.12));
    quotes.set("MSFT", quote(449.78, -2.35));
    quotes.set("VTI", quote(262.11, 0.84));
    quotes.set("SPY", quote(544.51, 1.97));
    quotes.set("NVDA", quote(126.57, 4.44));
    quotes.set("TSLA", quote(182.47, -4.21));
    quotes.set("AMZN", quote(185.57, 1.21));
    quotes.set("GOOGL", quote(176.79, -0.66));
    frame().resize(1400, 820);
    // Quotes are set directly in the table, so the list and tree are refreshed to show them.
    frame().refreshAll(CMainFrame::ViewRefresh::rowsAndTree);
  }

  void cleanup() { m_run.reset(); }

  void researchCommandNamesTheMakersSite() {
    const QList<QAction*> actions = frame().findChildren<QAction*>();
    // The Research action is found by the command id stored in its data, not by its text.
    const auto research = std::find_if(actions.begin(), actions.end(),
                                       [](QAction* action) { return action->data().toInt() == kCmdResearch; });
    QVERIFY(research != actions.end());
    QCOMPARE((*research)->text(), QStringLiteral("&Research Symbol on Brindlecote.com"));
  }

  void groupShowsHoldingsCategoriesCashAndTotal() {
    QCOMPARE(frame().selectedId(), std::int64_t{100});
    QCOMPARE(list().mode(), ListMode::portfolio);
    const auto& rows = list().model().rows();
    QVERIFY(!rows.empty());
    QCOMPARE(rows.back().kind, RowKind::total);
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.kind == RowKind::header; }));
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.kind == RowKind::cash; }));
    // JNJ has no quote: "N/A" under Last.
    const int jnj = rowOf("JNJ", RowKind::holding);
    QVERIFY(jnj >= 0);
    // Column 2 is Last, and a symbol without a quote shows "N/A" there.
    QCOMPARE(list().model().index(jnj, 2).data().toString(), QStringLiteral("N/A"));
    QVERIFY(frame().statusPane(1)->text().startsWith("Value "));
    QCOMPARE(frame().statusPane(2)->text(), QStringLiteral("Quotes: not updated"));

    list().expandAll();
    // Once expanded, a holding's lots are listed after its holding row.
    QVERIFY(rowOf("AAPL", RowKind::lot) > rowOf("AAPL", RowKind::holding));
    grab("main_window_light");
  }

  void darkModeFromTheSettingsDialog() {
    list().expandAll();
    // Switch to dark through the settings the Settings dialog writes.
    test::whenModal<QDialog>([](QDialog* modal) {
      // The End key picks the last color mode in the settings dialog and Return accepts it; this
      // is stored as ColorMode 2.
      if (auto* combo = modal->findChild<QWidget*>(QStringLiteral("colorMode"))) QTest::keyClick(combo, Qt::Key_End);
      QTest::keyClick(modal, Qt::Key_Return);
    });
    frame().onCommand(kCmdSettings);
    QVERIFY(frame().isDark());
    QCOMPARE(m_run->settings.number("Settings", "ColorMode", 0), 2u);
    grab("main_window_dark");
    m_run->settings.writeNumber("Settings", "ColorMode", 1);
  }

  void sortingByHeaderIsRememberedAndKeepsTotalsLast() {
    const int gainPct = 11;
    // The saved value is column,direction: the first click on a number column stores 0 and the
    // second stores 1, and the total row stays last either way.
    list().horizontalHeader()->sectionClicked(gainPct);  // descending first for numbers
    QCOMPARE(QString::fromStdString(m_run->settings.text("Sort", "Portfolio")), QStringLiteral("11,0"));
    list().horizontalHeader()->sectionClicked(gainPct);
    QCOMPARE(QString::fromStdString(m_run->settings.text("Sort", "Portfolio")), QStringLiteral("11,1"));
    QCOMPARE(list().model().rows().back().kind, RowKind::total);
    // The Name column starts ascending, so its first click stores 1.
    list().horizontalHeader()->sectionClicked(1);  // Name: ascending first
    QCOMPARE(QString::fromStdString(m_run->settings.text("Sort", "Portfolio")), QStringLiteral("1,1"));
  }

  void lotsAndCategoriesCollapseByKeyboard() {
    const int aapl = rowOf("AAPL", RowKind::holding);
    QVERIFY(aapl >= 0);
    list().setFocus();
    list().setCurrentIndex(list().model().index(aapl, 0));
    // Right on a holding expands its lots; Left on a lot collapses them and moves the selection
    // back to the holding.
    QTest::keyClick(&list(), Qt::Key_Right);
    const int firstLot = rowOf("AAPL", RowKind::lot);
    QVERIFY(firstLot > aapl);
    list().setCurrentIndex(list().model().index(firstLot, 0));
    QTest::keyClick(&list(), Qt::Key_Left);
    QCOMPARE(rowOf("AAPL", RowKind::lot), -1);
    QCOMPARE(list().selectedSymbol(), std::string("AAPL"));
  }

  void watchlistModeAndNodeCommands() {
    // Node 110 is a watchlist of three rows, whose column 2 shows the last quote time.
    frame().selectNode(110);
    QCOMPARE(list().mode(), ListMode::watchlist);
    QCOMPARE(list().model().rowCount(), 3);
    QCOMPARE(list().model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Last Time"));

    // New Portfolio with a watchlist selected goes under the portfolios root.
    test::typeIntoModal(QStringLiteral("Taxable"));
    // The typed name is queued before the command opens its prompt; with a watchlist selected, the
    // portfolio is created under the root with id 1.
    frame().onCommand(kCmdNewPortfolio);
    const Node* created = frame().selectedNode();
    QVERIFY(created);
    QCOMPARE(created->name, std::string("Taxable"));
    QCOMPARE(created->parent->id, std::int64_t{1});

    // Delete asks first; No keeps the node.
    test::BoxSeen box;
    // The box is answered No, so node 100 is kept, and its title is the program name.
    test::answerBox(QMessageBox::No, &box);
    frame().selectNode(100);
    frame().onCommand(kCmdDelete);
    QCOMPARE(box.title, QStringLiteral("Pennyvale"));
    QVERIFY(m_run->store().findNode(100));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
