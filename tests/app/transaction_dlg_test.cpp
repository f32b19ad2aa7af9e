/*
 * Tests the transaction dialog against a data store reloaded from a fixture before each test,
 * filling fields by object name and reading back the transaction it returns. The type combo is set
 * by index, the lot list is read and checked through each row's lot id, and warning and question
 * boxes are answered in advance through answerBox, which records what each box showed. The cases
 * cover which inputs each type shows and focuses, how OK reads and validates the typed text, which
 * lots are offered on a given date, how checked lots split the shares sold, and how stored numbers
 * are displayed.
 */
#include "app/transaction_dlg.h"
#include "widgets/theme.h"
#include "accounting/transaction_layout.h"
#include "dialog_driver.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/record_codes.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace pv;
using pv::test::answerBox;
using pv::test::BoxSeen;

namespace {

// A date of 0 means today; every other field keeps its Transaction default.
Transaction draft(TransactionType type, const std::string& symbol, DayNumber date = 0) {
  Transaction t;
  t.type = type;
  t.symbol = symbol;
  t.date = date ? date : todayDate();
  return t;
}

QLineEdit* edit(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }

void setType(QDialog& dialog, TransactionType type) {
  // Uses the enum value as the combo index, so this relies on the combo listing the types in enum
  // order.
  dialog.findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(static_cast<int>(type));
}

// The lot ids shown, top-down, with their share texts.
QStringList lotRows(QDialog& dialog) {
  QStringList rows;
  auto* lots = dialog.findChild<QTreeWidget*>(QStringLiteral("lots"));
  for (int i = 0; i < lots->topLevelItemCount(); ++i)
    rows << QStringLiteral("%1:%2").arg(lots->topLevelItem(i)->data(0, Qt::UserRole).toLongLong()).arg(lots->topLevelItem(i)->text(1));
  return rows;
}

// Sets the check state of each row whose lot id matches; the dialog reacts to check changes, as
// the Shares field shows in later tests.
void checkLot(QDialog& dialog, std::int64_t lot) {
  auto* lots = dialog.findChild<QTreeWidget*>(QStringLiteral("lots"));
  for (int i = 0; i < lots->topLevelItemCount(); ++i)
    if (lots->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == lot) lots->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

}  // namespace

class TransactionDlgTest : public QObject {
  Q_OBJECT

 private:
  DataStore m_store;

 private slots:
  // Resets and reloads the fixture so no test sees another's changes.
  void init() {
    m_store.reset();
    QVERIFY(m_store.loadFromBytes(test::readFile(test::testDataPath("app/entry.json"))).ok());
  }

  void typeLayoutShowsTheTypesInputsAndScreenshots() {
    for (const bool dark : {false, true}) {
      applyApplicationTheme(dark);
      for (int code = 0; code < kTransactionTypeCount; ++code) {
        const auto type = static_cast<TransactionType>(code);
        // Deposits and withdrawals get no symbol. Buy-to-cover uses TSLA, which the fixture holds
        // short (lot 204); every other type uses AAPL.
        const bool withSymbol = type != TransactionType::deposit && type != TransactionType::withdrawal;
        Transaction t = draft(type, withSymbol ? (type == TransactionType::buytocover ? "TSLA" : "AAPL") : "");
        if (type == TransactionType::sell) t.shares = 3;
        CTransactionDlg dialog(m_store, t, 101, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Only sell, shares-out and buy-to-cover show the lot list.
        const bool lots = type == TransactionType::sell || type == TransactionType::sharesout || type == TransactionType::buytocover;
        QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("lots"))->isVisible(), lots);
        QCOMPARE(edit(dialog, "symbol")->isEnabled(), withSymbol);
        QCOMPARE(edit(dialog, "ratio")->isVisible(), type == TransactionType::split);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("kind"))->isVisible(), type == TransactionType::distribution);
        QCOMPARE(dialog.findChild<QDateEdit*>(QStringLiteral("acquired"))->isVisible(), type == TransactionType::sharesin);
        const TransactionLayout& layout = transactionLayout(type);
        // Focus starts on Shares when the layout has it, otherwise on Amount when it has an amount
        // label, otherwise on Ratio.
        const char* first = layout.shares ? "shares" : layout.amountLabel ? "amount" : "ratio";
        QCOMPARE(QApplication::focusWidget(), edit(dialog, first));
        test::saveScreenshot(&dialog, QStringLiteral("transaction_%1_%2")
                                          .arg(QString::fromLatin1(transactionTypeKey(type).data()), dark ? "dark" : "light"));
      }
    }
    applyApplicationTheme(false);
  }

  void amountLabelAndHintFollowTheType() {
    CTransactionDlg dialog(m_store, draft(TransactionType::sharesin, "AAPL"), 101, true);
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("hint"))->text(), QStringLiteral("Shares transferred in (from another broker, gift, spin-off) with their cost basis."));
    edit(dialog, "shares")->setText("10");
    edit(dialog, "amount")->setText("1000");
    edit(dialog, "fees")->setText("5");
    // The cost per share adds the fees to the amount: (1000 + 5) / 10 = 100.50.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("summary"))->text(), QStringLiteral("Cost / share: 100.50"));
    // Switching to buy-to-cover relabels the lot list for short lots and hides Amount.
    setType(dialog, TransactionType::buytocover);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lotCaption"))->text(),
             QStringLiteral("Short lots to cover (check none to use the portfolio's lot method):"));
    QVERIFY(!edit(dialog, "amount")->isVisible());
  }

  void okReadsTheFields_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("shares");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("stored");  // symbol|shares|price|amount|ratio after OK
    // Each row gives the texts to type and either the warning expected on OK or the values stored,
    // in the "stored" column's format.
    const auto add = [](const char* name, TransactionType type, const char* symbol, const char* shares, const char* price,
                        const char* amount, const char* ratio, const char* warning, const char* stored) {
      QTest::newRow(name) << static_cast<int>(type) << symbol << shares << price << amount << ratio << warning << stored;
    };
    add("negative shares are stored as positive", TransactionType::buy, "aapl", "-5", "10", "", "", "", "AAPL|5|10|0|0");
    add("unreadable price counts as 0", TransactionType::buy, "AAPL", "5", "abc", "", "", "", "AAPL|5|0|0|0");
    // Reinvest fills in whichever of price and amount is missing: 50 / 2 = 25 here, and 2 x 30 =
    // 60 in the next row.
    add("reinvest price from amount / shares", TransactionType::reinvest, "AAPL", "2", "", "50", "", "", "AAPL|2|25|50|0");
    add("reinvest amount from shares x price", TransactionType::reinvest, "AAPL", "2", "30", "", "", "", "AAPL|2|30|60|0");
    add("deposit keeps no symbol", TransactionType::deposit, "AAPL", "", "", "500", "", "", "|0|0|500|0");
    // For interest a numeric text is refused as a symbol, while an empty one is accepted in the
    // next row.
    add("interest with an invalid symbol", TransactionType::interest, "12.5", "", "", "3", "", "The symbol is not valid.", "");
    add("interest without symbol", TransactionType::interest, "", "", "", "3.25", "", "", "|0|0|3.25|0");
    add("buy without shares", TransactionType::buy, "AAPL", "", "10", "", "", "Enter the number of shares (more than 0).", "");
    add("buy without symbol", TransactionType::buy, "", "5", "10", "", "", "Enter a symbol.", "");
    add("dividend without amount", TransactionType::dividend, "AAPL", "", "", "0", "", "Enter the amount.", "");
    add("reinvest with nothing", TransactionType::reinvest, "AAPL", "2", "", "", "",
        "Enter the amount reinvested or the price.", "");
    add("split without ratio", TransactionType::split, "AAPL", "", "", "", "",
        "Enter the split ratio (new shares for each old share, e.g. 2 for a 2-for-1 split).", "");
    add("split ratio", TransactionType::split, "AAPL", "", "", "", "0.1", "", "AAPL|0|0|0|0.1");
    // Dividend hides Shares and Price, so the 7 and 9 typed there are ignored and only the amount
    // 12 is kept.
    add("hidden fields are not read", TransactionType::dividend, "AAPL", "7", "9", "12", "", "", "AAPL|0|0|12|0");
  }

  void okReadsTheFields() {
    QFETCH(int, type);
    QFETCH(QString, symbol);
    QFETCH(QString, shares);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(QString, ratio);
    QFETCH(QString, warning);
    QFETCH(QString, stored);
    // Every row starts from a buy with no symbol, so the type change below is what switches the
    // layout.
    CTransactionDlg dialog(m_store, draft(TransactionType::buy, ""), 101, true);
    dialog.show();
    // Fill in every field first, then pick the type: typed input in hidden fields must not leak.
    edit(dialog, "symbol")->setText(symbol);
    edit(dialog, "shares")->setText(shares);
    edit(dialog, "price")->setText(price);
    edit(dialog, "amount")->setText(amount);
    edit(dialog, "ratio")->setText(ratio);
    setType(dialog, static_cast<TransactionType>(type));
    BoxSeen box;
    // The answer is queued before accept() because the warning box appears during it; afterwards
    // box holds that box's text, title and icon.
    if (!warning.isEmpty()) answerBox(QMessageBox::Ok, &box);
    dialog.accept();
    if (!warning.isEmpty()) {
      QCOMPARE(box.text, warning);
      QCOMPARE(box.title, QStringLiteral("Pennyvale"));
      QCOMPARE(box.icon, QMessageBox::Warning);
      QVERIFY(dialog.isVisible());
      QCOMPARE(edit(dialog, "symbol")->text(), symbol);  // the input stays
      return;
    }
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    const Transaction& t = dialog.resultTransaction();
    // Trimmed formatting with 8, 6, 4 and 6 decimals turns the result into the row's stored text,
    // e.g. AAPL|2|25|50|0.
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(QString::fromStdString(t.symbol), QString::fromStdString(formatTrimmed(t.shares, 8)),
                      QString::fromStdString(formatTrimmed(t.price, 6)), QString::fromStdString(formatTrimmed(t.amount, 4)),
                      QString::fromStdString(formatTrimmed(t.ratio, 6))),
             stored);
    // The portfolio id given to the constructor comes back unchanged.
    QCOMPARE(dialog.resultPortfolio(), std::int64_t{101});
  }

  void sellLotsAreComputedOnTheDateWithoutTheEditedSale() {
    // The sale of 2024-02-01 predates the buy of 2024-03-01: only the first buy's lot was open
    // then, with all its 4 shares since the sale itself is left out.
    const auto found = m_store.findTransaction(203);
    // Passing false opens the transaction for editing, which gives the edit title and a disabled
    // portfolio combo.
    CTransactionDlg dialog(m_store, *found.transaction, 101, false);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Transaction"));
    QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("portfolio"))->isEnabled());
    QCOMPARE(lotRows(dialog), QStringList{QStringLiteral("201:4")});
    // Moving the date past the second buy shows both lots.
    dialog.findChild<QDateEdit*>(QStringLiteral("date"))->setDate(QDate(2024, 3, 2));
    QCOMPARE(lotRows(dialog), (QStringList{QStringLiteral("201:4"), QStringLiteral("202:6")}));
  }

  void checkedLotsBecomeLotPicks() {
    CTransactionDlg dialog(m_store, draft(TransactionType::sell, "AAPL"), 101, true);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Transaction"));
    // Dated today, with no sale being edited, lot 201 shows 3 shares rather than the 4 above, and
    // lot 202 shows 6.
    QCOMPARE(lotRows(dialog), (QStringList{QStringLiteral("201:3"), QStringLiteral("202:6")}));
    // Checking lots into an empty Shares field fills in their total.
    checkLot(dialog, 202);
    QCOMPARE(edit(dialog, "shares")->text(), QStringLiteral("6"));
    // Shares is no longer empty, so checking 201 leaves it at 6.
    checkLot(dialog, 201);
    QCOMPARE(edit(dialog, "shares")->text(), QStringLiteral("6"));
    // 7 shares are taken from the checked lots in list order: all 3 from lot 201, then the
    // remaining 4 from lot 202.
    edit(dialog, "shares")->setText("7");
    dialog.accept();
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    const auto& picks = dialog.resultTransaction().lots;
    QCOMPARE(picks.size(), size_t{2});
    QCOMPARE(picks[0].lot, std::int64_t{201});
    QCOMPARE(picks[0].shares, 3.0);
    QCOMPARE(picks[1].lot, std::int64_t{202});
    QCOMPARE(picks[1].shares, 4.0);
  }

  void sellingMoreThanTheCheckedLotsHold() {
    CTransactionDlg dialog(m_store, draft(TransactionType::sell, "AAPL"), 101, true);
    dialog.show();
    checkLot(dialog, 201);
    edit(dialog, "shares")->setText("10");
    BoxSeen box;
    // Lot 201 holds 3, fewer than the 10 typed, so OK shows this warning and keeps both the dialog
    // and the input.
    answerBox(QMessageBox::Ok, &box);
    dialog.accept();
    QCOMPARE(box.text, QStringLiteral("The checked lots hold fewer shares than you are selling. Check more lots or none."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit(dialog, "shares")->text(), QStringLiteral("10"));
  }

  void sellingMoreThanHeldAsks() {
    CTransactionDlg dialog(m_store, draft(TransactionType::sell, "AAPL"), 101, true);
    dialog.show();
    edit(dialog, "shares")->setText("10");
    BoxSeen box;
    // With no lots checked, selling 10 of the 9 held (3 + 6) asks first; answering No keeps the
    // dialog open.
    answerBox(QMessageBox::No, &box);
    dialog.accept();
    QCOMPARE(box.text, QStringLiteral("The portfolio holds 9 shares of AAPL on this date, fewer than the 10 you entered.\n"
                                      "(To sell shares you don't own, use Sell Short.)\n\nSave anyway?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QVERIFY(dialog.isVisible());
    // Yes on the second try saves; two boxes were shown in all, and no lot picks are stored since
    // none were checked.
    answerBox(QMessageBox::Yes, &box);
    dialog.accept();
    QCOMPARE(box.count, 2);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QVERIFY(dialog.resultTransaction().lots.empty());
  }

  void coveringShortLots() {
    CTransactionDlg dialog(m_store, draft(TransactionType::buytocover, "TSLA"), 101, true);
    dialog.show();
    QCOMPARE(lotRows(dialog), QStringList{QStringLiteral("204:5")});
    // Short lot 204 holds 5, under the 8 typed. Unchecking it turns the warning into a question
    // about the whole short position.
    checkLot(dialog, 204);
    edit(dialog, "shares")->setText("8");
    BoxSeen box;
    answerBox(QMessageBox::Ok, &box);
    dialog.accept();
    QCOMPARE(box.text, QStringLiteral("The checked short lots hold fewer shares than you are covering. Check more lots or none."));
    dialog.findChild<QTreeWidget*>(QStringLiteral("lots"))->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    answerBox(QMessageBox::No, &box);
    dialog.accept();
    QCOMPARE(box.text, QStringLiteral("The portfolio is short 5 shares of TSLA on this date, fewer than the 8 you entered.\n\nSave anyway?"));
    QVERIFY(dialog.isVisible());
  }

  void aLotPickOfTheDraftStartsChecked() {
    Transaction t = draft(TransactionType::sell, "AAPL");
    t.shares = 6;
    // A pick given in the draft shows as checked, Shares shows the draft's 6, and the pick comes
    // back on OK.
    t.lots = {LotPick{202, 6}};
    CTransactionDlg dialog(m_store, t, 101, true);
    dialog.show();
    auto* lots = dialog.findChild<QTreeWidget*>(QStringLiteral("lots"));
    QCOMPARE(lots->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(lots->topLevelItem(1)->checkState(0), Qt::Checked);
    QCOMPARE(edit(dialog, "shares")->text(), QStringLiteral("6"));
    dialog.accept();
    QCOMPARE(dialog.resultTransaction().lots.size(), size_t{1});
    QCOMPARE(dialog.resultTransaction().lots[0].lot, std::int64_t{202});
  }

  void fieldsShowTheirDecimalsAndTheCompanyName() {
    // Shares show up to 8 decimals, price 6 and fees 4, rounded: 1.123456789 becomes 1.12345679
    // and 0.12345 becomes 0.1235. An amount left unset shows as an empty field.
    Transaction t = draft(TransactionType::buy, "MSFT");
    t.shares = 1.123456789;
    t.price = 10.1234567;
    t.fees = 0.12345;
    CTransactionDlg dialog(m_store, t, 102, false);
    dialog.show();
    QCOMPARE(edit(dialog, "shares")->text(), QStringLiteral("1.12345679"));
    QCOMPARE(edit(dialog, "price")->text(), QStringLiteral("10.123457"));
    QCOMPARE(edit(dialog, "fees")->text(), QStringLiteral("0.1235"));
    QCOMPARE(edit(dialog, "amount")->text(), QString());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("companyName"))->text(), QStringLiteral("Microsoft Corporation"));
    // Portfolio 102 is shown in the combo by its name.
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("portfolio"))->currentText(), QStringLiteral("Family / IRA"));
  }
};

QTEST_MAIN(TransactionDlgTest)
#include "transaction_dlg_test.moc"
