#pragma once
#include "model/user_notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace pv {

// Message boxes titled "Pennyvale" owned by the main window once there is one; notifications
// go to a handler the main window installs (the tray balloon, or the status bar without a tray).
class QtUserNotifier final : public UserNotifier {
 public:
  using NotificationHandler = std::function<void(const std::string& title, const std::string& text)>;

  void setOwner(QWidget* owner) { m_owner = owner; }
  void setNotificationHandler(NotificationHandler handler) { m_notify = std::move(handler); }

  void showMessage(const std::string& text, MessageIcon icon) override;
  void beep() override;
  void notify(const std::string& title, const std::string& text) override;
  void openUrl(const std::string& url) override;
  void copyToClipboard(const std::string& text) override;

 private:
  QPointer<QWidget> m_owner;
  NotificationHandler m_notify;
};

}  // namespace pv
