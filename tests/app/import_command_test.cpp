/*
 * Runs the CSV import command end to end in a running app while a group node is selected. A
 * ModalSequence answers the three windows the command opens, in order. For the file chooser it
 * records the name filters and picks a test file. For the import review it records the proposed
 * target and accepts. The last window is closed, and its text is kept if it is a report. The
 * checks then show that the import created a portfolio named after the file, holding its two
 * transactions, and that the frame selected it.
 */
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/portfolio_app.h"
#include "import/ui/import_dlg.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "dialog_driver.h"
#include "running_app.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace pv;
using pv::test::ModalSequence;

class ImportCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void importCommandReviewsCommitsAndSelectsThePortfolio() {
    test::RunningApp run;
    run.settings.writeText("Layout", "Node", "100");
    QVERIFY(run.start());
    CMainFrame& frame = run.frame();
    frame.selectNode(100);  // a group: the review proposes a new portfolio

    const QString file = QString::fromStdString(test::testDataPath("import/review_generic.csv").string());
    QString target, report;
    ModalSequence modals;
    QString filter;
    modals.then([file, &filter](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      filter = dialog->nameFilters().join(";;");
      test::acceptFile(dialog, file);
    });
    modals.then([&target](QWidget* modal) {
      auto* dialog = qobject_cast<CImportDlg*>(modal);
      QVERIFY(dialog);
      target = dialog->findChild<QComboBox*>(QStringLiteral("target"))->currentText();
      dialog->accept();
    });
    // Closes whatever window comes third, keeping its text only when it is a message box.
    modals.then([&report](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
      modal->close();
    });
    modals.start();
    // Returns only after every modal window has been answered, which is why the sequence is
    // started first.
    frame.onCommand(kCmdImportCsv);
    QVERIFY(modals.done());

    QCOMPARE(filter, QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    QCOMPARE(target, QStringLiteral("<New portfolio>"));
    QVERIFY2(report.startsWith("Imported 2 transactions into \"review_generic\"."), qPrintable(report));
    // After the import, the new portfolio must be the frame's selection.
    const Node* portfolio = run.store().findNode(frame.selectedId());
    QVERIFY(portfolio);
    QCOMPARE(portfolio->name, std::string("review_generic"));
    QCOMPARE(portfolio->transactions.size(), size_t{2});
  }
};

QTEST_MAIN(ImportCommandTest)
#include "import_command_test.moc"
