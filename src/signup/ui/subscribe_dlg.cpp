/*
 * The sign-up dialog, in two modes: a prompt that appears by itself with both topics checked, and
 * a menu form filled from the stored state. refresh runs on every edit and every toggle, and on
 * each answer the manager reports through its change listener. It sets the status line and the
 * Subscribe button's text and enabled state. accept hands the choices to SignupManager::subscribe
 * and closes only when that succeeds; the destructor removes the listener, so the manager does not
 * call into a destroyed dialog.
 */
#include "signup/ui/subscribe_dlg.h"

#include "platform/qt_text.h"
#include "signup/signup_email.h"
#include "signup/signup_manager.h"
#include "signup/ui/subscribe_status.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {
namespace {

const QColor kFinePrint(96, 96, 96);

void setTextColour(QLabel* label, const QColor& colour) {
  // Copies the label's palette, so only its text colour changes.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The banner at the top; a click on it opens the maker's site.
class Banner final : public QLabel {
 public:
  // The open callback may be empty; a click then does nothing.
  Banner(CSubscribeDlg::OpenUrl open, QWidget* parent)
      : QLabel(QStringLiteral("Pennyvale Updates"), parent), m_open(std::move(open)) {
    setObjectName(QStringLiteral("banner"));
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(60);
    setCursor(Qt::PointingHandCursor);
    QFont big = font();
    // The inherited size times 1.8: a 9-point font gives 16.2 points.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    setFont(big);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && m_open) m_open();
  }

 private:
  CSubscribeDlg::OpenUrl m_open;
};

}  // namespace

CSubscribeDlg::CSubscribeDlg(SignupManager& manager, Mode mode, const QString& siteName, OpenUrl openSite,
                             QWidget* parent)
    : QDialog(parent),
      m_manager(manager),
      m_mode(mode),
      m_email(new QLineEdit(this)),
      m_product(new QCheckBox(QStringLiteral("Pennyvale &updates and tips"), this)),
      m_corvanta(new QCheckBox(siteName + QStringLiteral(" news and new research tools"), this)),
      m_status(new QLabel(this)),
      m_ok(new QPushButton(QStringLiteral("&Subscribe"), this)),
      m_cancel(new QPushButton(QStringLiteral("Not now"), this)) {
  m_email->setObjectName(QStringLiteral("email"));
  m_product->setObjectName(QStringLiteral("product"));
  m_corvanta->setObjectName(QStringLiteral("corvanta"));
  m_status->setObjectName(QStringLiteral("status"));
  m_ok->setObjectName(QStringLiteral("ok"));
  m_cancel->setObjectName(QStringLiteral("cancel"));
  // The same 254 limit that isValidEmail applies, counted here in characters.
  m_email->setMaxLength(254);
  // Enter presses Subscribe.
  m_ok->setDefault(true);

  const SignupState& state = manager.state();
  if (mode == Mode::prompt) {
    setWindowTitle(QStringLiteral("Get Pennyvale Updates"));
    // The prompt starts with both topics checked, whatever was stored before.
    m_product->setChecked(true);
    m_corvanta->setChecked(true);
  } else {
    setWindowTitle(QStringLiteral("Subscribe to Updates"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_email->setText(toQt(state.email));
    // With no stored address both topics are checked; otherwise the stored choices are shown.
    m_product->setChecked(state.email.empty() || state.wantsProduct);
    m_corvanta->setChecked(state.email.empty() || state.wantsCorvanta);
  }

  auto* intro = new QLabel(QStringLiteral("Get a short weekly email about what is new in Pennyvale and on %1: new "
                                          "features, tools and market research.")
                               .arg(siteName),
                           this);
  intro->setWordWrap(true);
  auto* emailLabel = new QLabel(QStringLiteral("&Email address:"), this);
  // The buddy makes the label's Alt+E shortcut move focus to the address field.
  emailLabel->setBuddy(m_email);
  auto* finePrint =
      new QLabel(QStringLiteral("One email a week at most. Unsubscribe at any time with the link in every "
                                "email. We never sell or rent your address."),
                 this);
  finePrint->setWordWrap(true);
  setTextColour(finePrint, kFinePrint);

  auto* buttons = new QHBoxLayout;
  // The status label takes the spare width and keeps the buttons at the right.
  buttons->addWidget(m_status, 1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new Banner(std::move(openSite), this));
  layout->addWidget(intro);
  layout->addWidget(emailLabel);
  layout->addWidget(m_email);
  layout->addWidget(m_product);
  layout->addWidget(m_corvanta);
  layout->addWidget(finePrint);
  layout->addLayout(buttons);
  setMinimumWidth(440);

  connect(m_email, &QLineEdit::textChanged, this, &CSubscribeDlg::refresh);
  connect(m_product, &QCheckBox::toggled, this, &CSubscribeDlg::refresh);
  connect(m_corvanta, &QCheckBox::toggled, this, &CSubscribeDlg::refresh);
  connect(m_ok, &QPushButton::clicked, this, &CSubscribeDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Answers that arrive while the dialog is open update its status line and button.
  m_manager.setChangeListener([this] { refresh(); });
  refresh();
  m_email->setFocus();
}

CSubscribeDlg::~CSubscribeDlg() { m_manager.setChangeListener({}); }

void CSubscribeDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The prompt comes by itself: when another program has the foreground, ask for attention.
  if (m_mode == Mode::prompt) QApplication::alert(this);
}

void CSubscribeDlg::refresh() {
  const SubscribeStatus status = subscribeStatus(m_manager, m_mode == Mode::prompt);
  m_status->setText(status.text);
  setTextColour(m_status, status.colour);
  const bool anyTopic = m_product->isChecked() || m_corvanta->isChecked();
  // The button depends on the mode, on whether the normalised text is a valid address, on whether
  // any topic is ticked, and on whether an address was stored before.
  const SubscribeButton button =
      subscribeButton(m_mode == Mode::prompt, isValidEmail(normalizeEmail(fromQt(m_email->text()))), anyTopic,
                      !m_manager.state().email.empty());
  m_ok->setText(button.text);
  m_ok->setEnabled(button.enabled);
}

void CSubscribeDlg::accept() {
  // Checked again, because accept can be reached without a click on the button.
  if (!m_ok->isEnabled()) return;
  // The raw text is passed on; subscribe normalises and validates it before storing. fromMenu is
  // true only in menu mode.
  const Status sent = m_manager.subscribe(fromQt(m_email->text()), m_product->isChecked(), m_corvanta->isChecked(),
                                          m_mode == Mode::menu);
  // On failure the dialog stays open with the message in the status line.
  if (!sent.ok()) {
    m_status->setText(toQt(sent.text));
    setTextColour(m_status, subscribeErrorColour());
    return;
  }
  // Closes once the submission is stored and queued; the service's answer comes later.
  QDialog::accept();
}

}  // namespace pv
