/*
 * Maps UserNotifier calls onto Qt: modal message boxes, the platform's warning beep, the installed
 * notification handler, the desktop URL opener and the clipboard.
 */
#include "platform/qt_user_notifier.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pv {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::warning: return QMessageBox::Warning;
    case MessageIcon::error: return QMessageBox::Critical;
    case MessageIcon::question: return QMessageBox::Question;
  }
  // Reached only for a value outside the four listed icons.
  return QMessageBox::NoIcon;
}

}  // namespace

void QtUserNotifier::showMessage(const std::string& text, MessageIcon icon) {
  // Before setOwner, or after the owner is destroyed, the QPointer is null and the box has no
  // parent; exec() blocks until the user closes it.
  QMessageBox box(qtIcon(icon), QStringLiteral("Pennyvale"), toQt(text), QMessageBox::Ok, m_owner.data());
  box.exec();
}

void QtUserNotifier::beep() {
#ifdef Q_OS_WIN
  // The warning sound of the user's sound scheme; Qt's beep is the plain default one.
  MessageBeep(MB_ICONWARNING);
#else
  QApplication::beep();
#endif
}

void QtUserNotifier::notify(const std::string& title, const std::string& text) {
  // Without an installed handler a notification is dropped silently.
  if (m_notify) m_notify(title, text);
}

void QtUserNotifier::openUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(toQt(url))); }

void QtUserNotifier::copyToClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(toQt(text)); }

}  // namespace pv
