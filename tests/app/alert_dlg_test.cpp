/*
 * Opens CAlertDlg on a store loaded from populated.json and checks what accepting it writes into
 * the alert it returns. The position list must offer "All portfolios" and then each group and
 * portfolio by its path, preselect the alert's node, and turn the chosen entry back into a node
 * id. Switching an alert on must re-arm it and clear lastFired, while an accept that changes
 * nothing keeps a fired alert fired. init reloads the store before each slot, so one slot's edits
 * never reach the next.
 */
#include "app/alert_dlg.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace pv;

class AlertDlgTest : public QObject {
  Q_OBJECT

  DataStore m_store;
  QuoteTable m_quotes;

  // Makes a 10% gain alert on AAPL tied to node. The id is fixed at 900 and every other field
  // keeps its default.
  Alert gainAlert(std::int64_t node) const {
    Alert alert;
    alert.id = 900;
    alert.symbol = "AAPL";
    alert.field = AlertField::gainpct;
    alert.value = 10;
    alert.portfolio = node;
    return alert;
  }

 private slots:
  void init() {
    m_store = DataStore();
    QVERIFY(m_store.loadFromBytes(test::readFile(test::testDataPath("app/populated.json"))).ok());
  }

  // What the list offers is what OK stores: every group and portfolio by its path, the node
  // the alert came from chosen.
  void positionInOffersGroupsAndPortfoliosByPath() {
    CAlertDlg dialog(m_store, m_quotes, gainAlert(100), true);
    auto* position = dialog.findChild<QComboBox*>(QStringLiteral("position"));
    QVERIFY(position);
    QStringList shown;
    for (int i = 0; i < position->count(); ++i) shown << position->itemText(i);
    QCOMPARE(shown, (QStringList{"All portfolios", "Retirement", "Retirement / IRA", "Retirement / Roth IRA",
                                 "Brokerage"}));
    QCOMPARE(position->currentText(), QStringLiteral("Retirement"));
    dialog.show();
    QVERIFY(test::saveScreenshot(&dialog, QStringLiteral("alert_dlg_position_in")));
    position->showPopup();
    QVERIFY(test::saveScreenshot(position->view()->window(), QStringLiteral("alert_dlg_position_in_list")));
    position->hidePopup();
    dialog.accept();
    QCOMPARE(dialog.alert().portfolio, std::int64_t{100});

    CAlertDlg other(m_store, m_quotes, gainAlert(102), false);
    // Entry 2 is "Retirement / IRA" in the list checked above, and its node is 101.
    other.findChild<QComboBox*>(QStringLiteral("position"))->setCurrentIndex(2);
    other.accept();
    QCOMPARE(other.alert().portfolio, std::int64_t{101});
  }

  void reEnablingReArms() {
    Alert off = gainAlert(0);
    off.enabled = false;
    off.armed = false;
    off.lastFired = "2024-06-20 10:31";
    CAlertDlg dialog(m_store, m_quotes, off, false);
    // The dialog's first check box is the one that switches the alert on.
    dialog.findChild<QCheckBox*>()->setChecked(true);
    dialog.accept();
    QVERIFY(dialog.alert().enabled);
    QVERIFY(dialog.alert().armed);
    QVERIFY(dialog.alert().lastFired.empty());

    // Changing only the note of a fired, enabled alert keeps it fired.
    Alert fired = off;
    fired.enabled = true;
    CAlertDlg noteOnly(m_store, m_quotes, fired, false);
    noteOnly.accept();
    QVERIFY(!noteOnly.alert().armed);
    QCOMPARE(QString::fromStdString(noteOnly.alert().lastFired), QStringLiteral("2024-06-20 10:31"));
  }
};

QTEST_MAIN(AlertDlgTest)
#include "alert_dlg_test.moc"
