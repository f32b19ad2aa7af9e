/*
 * Records each call of the UserNotifier interface in public members, so a test can assert what
 * would have been shown, opened or copied. A notification is stored as its title and text joined
 * by a colon and a space, and beeps are only counted.
 */
#pragma once
#include "model/user_notifier.h"

#include <string>
#include <vector>

namespace pv::test {

// Remembers every message instead of showing it.
class RecordingNotifier final : public UserNotifier {
 public:
  struct Message {
    std::string text;
    MessageIcon icon;
  };
  std::vector<Message> messages;
  std::vector<std::string> notifications, urls, clipboard;
  int beeps = 0;

  void showMessage(const std::string& text, MessageIcon icon) override { messages.push_back({text, icon}); }
  void beep() override { ++beeps; }
  void notify(const std::string& title, const std::string& text) override { notifications.push_back(title + ": " + text); }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void copyToClipboard(const std::string& text) override { clipboard.push_back(text); }
};

}  // namespace pv::test
