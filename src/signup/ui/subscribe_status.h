#pragma once
#include <QColor>
#include <QString>

namespace pv {

class SignupManager;

struct SubscribeStatus {
  QString text;
  QColor colour;
};

// Refusals and failures are told in this colour.
QColor subscribeErrorColour();

// The dialog's status line for the manager's state: sending, pending, refused, subscribed or
// unsubscribed; the prompt shows where to find the dialog later instead.
SubscribeStatus subscribeStatus(const SignupManager& manager, bool promptMode);

// The button's text and whether it may be pressed, for the address typed and the boxes ticked.
struct SubscribeButton {
  QString text;
  bool enabled = false;
};
SubscribeButton subscribeButton(bool promptMode, bool addressValid, bool anyTopic, bool addressStored);

}  // namespace pv
