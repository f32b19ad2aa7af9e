/*
 * Checks the newsletter dialog in its two modes against a SignupManager whose state lives in a
 * memory settings store. The dialog reads the stored address, topics and last outcome from the
 * manager when it is built, enables and relabels its OK button as the address and topics change,
 * and on accept writes the choice back into the settings. No request is sent: a submission stays
 * pending and the test passes the service's answer to handleResult itself, so the status line can
 * be checked before and after the answer.
 */
#include "signup/ui/subscribe_dlg.h"
#include "dialog_driver.h"
#include "model/queued_ui_dispatcher.h"
#include "model/settings_store.h"
#include "signup/signup_manager.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace pv;

namespace {

// The dialog's controls, found by object name; a control that is not found stays null.
struct Controls {
  QLineEdit* email;
  QCheckBox* product;
  QCheckBox* corvanta;
  QLabel* status;
  QPushButton* ok;
  QPushButton* cancel;
};

Controls controlsOf(QDialog& dialog) {
  return {dialog.findChild<QLineEdit*>(QStringLiteral("email")),
          dialog.findChild<QCheckBox*>(QStringLiteral("product")),
          dialog.findChild<QCheckBox*>(QStringLiteral("corvanta")),
          dialog.findChild<QLabel*>(QStringLiteral("status")),
          dialog.findChild<QPushButton*>(QStringLiteral("ok")),
          dialog.findChild<QPushButton*>(QStringLiteral("cancel"))};
}

// Formats in the current locale, as the dialog does, so the expected text holds in whatever locale
// the test runs.
QString longDate(int year, int month, int day) {
  return QLocale().toString(QDate(year, month, day), QStringLiteral("MMM d, yyyy"));
}

}  // namespace

// init gives each test fresh settings, and cleanup drops the manager so that none carries state
// into the next test.
class SubscribeDlgTest : public QObject {
  Q_OBJECT

  std::unique_ptr<MemorySettingsStore> m_settings;
  // Rebuilt by each manager() call, which replaces the one before.
  std::unique_ptr<SignupManager> m_manager;

  // A manager without a worker: submissions stay pending, answers are handed in by the test.
  SignupManager& manager() {
    // today is fixed, so dates the manager writes, such as an unsubscribe date, are known to the
    // test.
    SignupManager::Setup setup;
    setup.settings = m_settings.get();
    setup.ui = std::make_shared<QueuedUiDispatcher>();
    setup.today = [] { return std::string("2026-12-14"); };
    m_manager = std::make_unique<SignupManager>(std::move(setup));
    m_manager->loadState(false);
    return *m_manager;
  }

 private slots:
  void init() { m_settings = std::make_unique<MemorySettingsStore>(); }
  void cleanup() { m_manager.reset(); }

  // The prompt: both topics ticked; Subscribe only for a valid address with a topic.
  void promptEnablesSubscribeForAValidAddressAndATopic() {
    // Prompt mode, with no banner callback.
    CSubscribeDlg dialog(manager(), CSubscribeDlg::Mode::prompt, QStringLiteral("Maker.test"), {});
    const Controls c = controlsOf(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Get Pennyvale Updates"));
    QCOMPARE(c.cancel->text(), QStringLiteral("Not now"));
    QCOMPARE(c.corvanta->text(), QStringLiteral("Maker.test news and new research tools"));
    QVERIFY(c.product->isChecked() && c.corvanta->isChecked());
    QCOMPARE(c.status->text(), QStringLiteral("Later: Help > Subscribe to Updates"));
    QCOMPARE(c.ok->text(), QStringLiteral("&Subscribe"));
    // With an empty address the button is disabled.
    QVERIFY(!c.ok->isEnabled());

    // Surrounding spaces and capitals are accepted, and at least one topic is needed; a doubled @,
    // a domain starting with a dash and a local part ending in a dot are refused. In every row the
    // label stays Subscribe.
    const struct {
      const char* address;
      bool product, corvanta, enabled;
    } cases[] = {
        {" Ann@Example.COM ", true, true, true},  {"ann@example.com", false, true, true},
        {"ann@example.com", false, false, false}, {"ann@@example.com", true, true, false},
        {"ann@-example.com", true, true, false},  {"ann.@example.com", true, true, false},
    };
    for (const auto& row : cases) {
      c.email->setText(QString::fromLatin1(row.address));
      c.product->setChecked(row.product);
      c.corvanta->setChecked(row.corvanta);
      QCOMPARE(c.ok->isEnabled(), row.enabled);
      QCOMPARE(c.ok->text(), QStringLiteral("&Subscribe"));
    }

    c.email->setText(QStringLiteral(" Ann@Example.COM "));
    c.product->setChecked(true);
    dialog.show();
    // Return in the address field accepts the dialog when the button is enabled.
    QTest::keyClick(c.email, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Stored trimmed and lower-cased, with prompt mode recorded as first_run and one submission
    // pending.
    QCOMPARE(m_settings->text("Signup", "Email"), std::string("ann@example.com"));
    QCOMPARE(m_settings->text("Signup", "Source"), std::string("first_run"));
    QCOMPARE(m_settings->number("Signup", "Pending", 9), 1u);
  }

  // The menu form shows what is stored; ticking no topic turns the button into Unsubscribe,
  // and the state after the service's answer shows in the status line.
  void menuFormSavesAndUnsubscribes() {
    // The stored state: subscribed to the product topic only, with an accepted date.
    m_settings->writeText("Signup", "Email", "ann@example.com");
    m_settings->writeNumber("Signup", "Product", 1);
    m_settings->writeNumber("Signup", "Corvanta", 0);
    m_settings->writeText("Signup", "AcceptedOn", "2026-12-01");
    // Built after the settings are written, so loadState sees them.
    SignupManager& signup = manager();
    {
      CSubscribeDlg dialog(signup, CSubscribeDlg::Mode::menu, QStringLiteral("Maker.test"), {});
      const Controls c = controlsOf(dialog);
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Subscribe to Updates"));
      QCOMPARE(c.cancel->text(), QStringLiteral("Cancel"));
      QCOMPARE(c.email->text(), QStringLiteral("ann@example.com"));
      QVERIFY(c.product->isChecked());
      QVERIFY(!c.corvanta->isChecked());
      QCOMPARE(c.status->text(), QStringLiteral("\u2713 Subscribed on ") + longDate(2026, 12, 1));
      QCOMPARE(c.ok->text(), QStringLiteral("&Save"));
      QVERIFY(c.ok->isEnabled());
      c.product->setChecked(false);
      // With no topic ticked the button unsubscribes, and it stays enabled because an address is
      // stored.
      QCOMPARE(c.ok->text(), QStringLiteral("&Unsubscribe"));
      QVERIFY(c.ok->isEnabled());
      c.email->setText(QStringLiteral("ann@"));
      QVERIFY(!c.ok->isEnabled());
      c.email->setText(QStringLiteral("ann@example.com"));
      c.ok->click();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // 9 is a default that is never written, so 0 proves that the unsubscribe cleared both topics.
    QCOMPARE(m_settings->number("Signup", "Product", 9), 0u);
    QCOMPARE(m_settings->number("Signup", "Corvanta", 9), 0u);
    QCOMPARE(m_settings->text("Signup", "Source"), std::string("menu"));

    CSubscribeDlg reopened(signup, CSubscribeDlg::Mode::menu, QStringLiteral("Maker.test"), {});
    const Controls c = controlsOf(reopened);
    // The unsubscribe is still pending because no answer has come.
    QCOMPARE(c.status->text(), QStringLiteral("Not sent yet: retries at the next start"));
    // Answering submission 0 as accepted updates the open dialog without reopening it; the date
    // shown is the manager's fixed today.
    signup.handleResult(0, {SignupOutcome::accepted, {}});  // the answer arrives while the dialog is open
    QCOMPARE(c.status->text(), QStringLiteral("Unsubscribed on ") + longDate(2026, 12, 14));
    QVERIFY(!c.product->isChecked() && !c.corvanta->isChecked());
    QCOMPARE(c.ok->text(), QStringLiteral("&Unsubscribe"));
  }

  void menuFormWithoutAStoredAddress() {
    // With nothing stored, both topics start ticked and the status is empty, as in prompt mode.
    CSubscribeDlg dialog(manager(), CSubscribeDlg::Mode::menu, QStringLiteral("Maker.test"), {});
    const Controls c = controlsOf(dialog);
    QVERIFY(c.product->isChecked() && c.corvanta->isChecked());
    QCOMPARE(c.status->text(), QString());
    c.email->setText(QStringLiteral("ann@example.com"));
    QCOMPARE(c.ok->text(), QStringLiteral("&Subscribe"));
    QVERIFY(c.ok->isEnabled());
    c.product->setChecked(false);
    c.corvanta->setChecked(false);
    QCOMPARE(c.ok->text(), QStringLiteral("&Unsubscribe"));
    QVERIFY(!c.ok->isEnabled());  // nothing stored to unsubscribe from
  }

  void refusalsInTheStatusLine() {
    // A known error code gets its own wording, while any other code is shown as it is inside a
    // general sentence.
    const struct {
      const char* lastError;
      QString text;
    } cases[] = {
        {"invalid_email", QStringLiteral("Not accepted: check the email address")},
        {"http_422", QStringLiteral("Not accepted by the server (http_422)")},
    };
    for (const auto& row : cases) {
      m_settings->writeText("Signup", "Email", "ann@example.com");
      m_settings->writeText("Signup", "LastError", row.lastError);
      // A new manager for each row reads the LastError just written.
      CSubscribeDlg dialog(manager(), CSubscribeDlg::Mode::menu, QStringLiteral("Maker.test"), {});
      QCOMPARE(controlsOf(dialog).status->text(), row.text);
      // Refusals are drawn in red through the status label's palette.
      QCOMPARE(controlsOf(dialog).status->palette().color(QPalette::WindowText), QColor(196, 43, 28));
    }
  }

  void bannerOpensTheSite() {
    int opened = 0;
    // The banner callback counts clicks instead of opening the site.
    CSubscribeDlg dialog(manager(), CSubscribeDlg::Mode::prompt, QStringLiteral("Maker.test"), [&opened] { ++opened; });
    dialog.show();
    QTest::mouseClick(dialog.findChild<QLabel*>(QStringLiteral("banner")), Qt::LeftButton);
    QCOMPARE(opened, 1);
    QVERIFY(test::saveScreenshot(&dialog, QStringLiteral("subscribe_prompt")));
  }
};

QTEST_MAIN(SubscribeDlgTest)
#include "subscribe_dlg_test.moc"
