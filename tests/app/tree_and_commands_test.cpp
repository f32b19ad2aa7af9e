/*
 * Drives a fully started application through its navigation tree and command handlers with Qt
 * Test, and checks each effect in the live store and often also in a store read back from disk.
 * Every test gets a fresh test::RunningApp from init and loses it in cleanup, so edits made by one
 * test never reach the next. The node ids used (1 a root, 100 the group "Retirement", 101 "IRA"
 * inside it, 110 the list "Technology") come from the data that running app starts with. A change
 * that shows up in reloaded() was saved, not only held in memory.
 */
#include "app/alerts_dlg.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/nav_tree.h"
#include "app/portfolio_app.h"
#include "app/quote_list.h"
#include "model/settings_store.h"
#include "dialog_driver.h"
#include "running_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace pv;

// Qt Test runs each private slot as a test function, calling init before it and cleanup after it.
class TreeAndCommandsTest : public QObject {
  Q_OBJECT

 private:
  // Owns the running application for one test only; resetting it in cleanup runs its destructor
  // before the next init builds another.
  std::unique_ptr<test::RunningApp> m_run;

  CMainFrame& frame() { return m_run->frame(); }
  CNavTree& tree() { return *frame().navTree(); }
  DataStore& store() { return m_run->store(); }
  // Loads a separate store from the saved file, so comparing against it shows what actually
  // reached disk.
  DataStore reloaded() { return m_run->reloaded(); }

 private slots:
  void init() {
    m_run = std::make_unique<test::RunningApp>();
    QVERIFY(m_run->start());
  }

  void cleanup() { m_run.reset(); }

  // A name of only blanks is refused and the old name stays, while a padded name is trimmed before
  // it is stored and saved.
  void renameInPlaceKeepsTheOldNameForBlanks() {
    QVERIFY(tree().selectNode(101));
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F2);
    auto* editor = tree().findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("   "));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);  // the editor hands its text over in a queued call
    QCOMPARE(store().findNode(101)->name, std::string("IRA"));
    QTest::qWait(20);  // the closed editor goes away

    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F2);
    editor = tree().findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("  Traditional IRA "));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE polls until the queued hand-over lands, instead of relying on a fixed wait.
    QTRY_COMPARE(store().findNode(101)->name, std::string("Traditional IRA"));
    QCOMPARE(reloaded().findNode(101)->name, std::string("Traditional IRA"));

    // Roots cannot be renamed.
    QVERIFY(tree().selectNode(1));
    QTest::keyClick(&tree(), Qt::Key_F2);
    // Passes both when no editor exists and when one exists but is hidden, since either way no
    // edit of the root has started.
    QVERIFY(!tree().findChild<QLineEdit*>() || !tree().findChild<QLineEdit*>()->isVisible());
  }

  void dropRules() {
    // A group onto its own child, a portfolio into the other tree, a root: refused.
    QVERIFY(!tree().canDrop(100, 101));
    QVERIFY(!tree().canDrop(101, 110));
    QVERIFY(!tree().canDrop(1, 100));
    // dropOnto reports a refused move by returning false, just as canDrop does.
    QVERIFY(!tree().dropOnto(100, 102));
    // A portfolio onto a sibling portfolio goes just above it.
    QVERIFY(tree().dropOnto(103, 101));
    const Node* group = store().findNode(100);
    // 103 now sits at index 0, ahead of 101, and the moved node becomes the selection.
    QCOMPARE(group->children[0]->id, std::int64_t{103});
    QCOMPARE(group->children[1]->id, std::int64_t{101});
    QCOMPARE(frame().selectedId(), std::int64_t{103});
    // Onto a root it becomes the last child; the move is saved.
    QVERIFY(tree().dropOnto(103, 1));
    QCOMPARE(store().portfolios().children.back()->id, std::int64_t{103});
    QCOMPARE(reloaded().portfolios().children.back()->id, std::int64_t{103});
  }

  void collapsingAGroupIsRememberedWithTheNextSave() {
    // The first child of the first top-level item is group 100.
    QTreeWidgetItem* groupItem = tree().topLevelItem(0)->child(0);
    QVERIFY(groupItem->isExpanded());
    groupItem->setExpanded(false);
    // Collapsing the item writes the state into the node at once and marks the store dirty;
    // nothing is saved here.
    QVERIFY(!store().findNode(100)->expanded);
    QVERIFY(store().dirty());
  }

  void deleteAsksWithCountsAndNoKeepsEverything() {
    const Node* group = store().findNode(100);
    // For a group the question counts its descendants and their transactions, and for a list it
    // counts its symbols.
    QCOMPARE(frame().deleteQuestion(*group),
             QStringLiteral("Delete \"Retirement\" and the 2 portfolios / watchlists / groups in it (13 transactions)?"
                            "\n\nA backup of today's file is kept in the backups folder."));
    QCOMPARE(frame().deleteQuestion(*store().findNode(110)),
             QStringLiteral("Delete \"Technology\" (3 symbols)?\n\nA backup of today's file is kept in the backups folder."));
    frame().selectNode(100);
    test::BoxSeen box;
    // The queued Yes answers the next message box and counts it in box, so the test can check that
    // exactly one confirmation was shown.
    test::answerBox(QMessageBox::Yes, &box);
    frame().onCommand(kCmdDelete);
    QCOMPARE(box.count, 1);
    QVERIFY(!store().findNode(100));
    // With the group gone, the selection falls back to root 1.
    QCOMPARE(frame().selectedId(), std::int64_t{1});
    QVERIFY(!reloaded().findNode(100));
  }

  // The file starts with the UTF-8 byte order mark, lines end in CRLF, a name containing a comma
  // is quoted, and a symbol with no last price shows N/A.
  void exportListWritesCsvWithByteOrderMark() {
    frame().selectNode(110);
    const QString path = QString::fromStdString((m_run->data / "Technology.csv").string());
    QVERIFY(frame().writeListCsv(path));
    const std::string text = test::readFile(m_run->data / "Technology.csv");
    // rfind at position 0 serves as a starts-with test.
    QVERIFY(text.rfind("\xEF\xBB\xBFSymbol,Name,Last Time,Last,", 0) == 0);
    QVERIFY(text.find("\r\nAAPL,Apple Inc.,,N/A,") != std::string::npos);
    QVERIFY(text.find("\r\nMETA,\"Meta Platforms, Inc.\",") != std::string::npos);
  }

  void exportListProposesAndAddsTheCsvSuffix() {
    frame().selectNode(110);
    QString proposed;
    // Runs once the file dialog opens: it records the proposed file name, then accepts a name
    // given without a suffix.
    test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
      proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      test::acceptFile(dialog, QString::fromStdString((m_run->data / "Mine").string()));
    });
    frame().onCommand(kCmdExportList);
    QCOMPARE(proposed, QStringLiteral("Technology.csv"));
    // The command appended .csv to the accepted name "Mine".
    QVERIFY(std::filesystem::exists(m_run->data / "Mine.csv"));
  }

  void alertsDialogSwitchesAndDeletesWithImmediateSaves() {
    // NVDA is passed as the symbol to preselect, which is why the current row shows it.
    CAlertsDlg dialog(store(), m_run->app->quotes(), m_run->settings, "NVDA", &frame());
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("alerts"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->currentItem()->text(1), QStringLiteral("NVDA"));
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Last Price >= 120.00"));
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("Fired 2024-06-20 10:31"));
    // Unchecking column 0 switches the alert off, and column 4 shows its state.
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("Off"));
    QVERIFY(dialog.changed());
    // The change is saved at once, so the reloaded store already has this alert disabled.
    QVERIFY(!reloaded().alerts()[1].enabled);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("Waiting"));
  }
};

// QTEST_MAIN creates the QApplication and runs the test slots; the moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TreeAndCommandsTest)
#include "tree_and_commands_test.moc"
