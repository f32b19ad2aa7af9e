#pragma once
#include <string>

namespace pv {

enum class MessageIcon { information, warning, error, question };

// How core code reaches the user: the application shows message boxes titled "Pennyvale",
// beeps, notifies and opens addresses; tests record the calls.
class UserNotifier {
 public:
  virtual ~UserNotifier() = default;
  virtual void showMessage(const std::string& text, MessageIcon icon) = 0;
  virtual void beep() = 0;
  virtual void notify(const std::string& title, const std::string& text) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void copyToClipboard(const std::string& text) = 0;
};

}  // namespace pv
