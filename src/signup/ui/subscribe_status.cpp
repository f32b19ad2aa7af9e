/*
 * Picks the subscription dialog's status line, its colour, and its button's label and enablement
 * from the manager's state and the form's inputs. Both are pure functions that read only their
 * arguments and the manager. The status checks run in a fixed order, so the prompt, a send in
 * progress, a pending retry or a refusal each hide any earlier acceptance date.
 */
#include "signup/ui/subscribe_status.h"

#include "platform/qt_text.h"
#include "signup/signup_manager.h"

#include <QDate>
#include <QLocale>

namespace pv {
namespace {

const QColor kGrey(96, 96, 96);
const QColor kGreen(16, 124, 16);

// An ISO date is shown as abbreviated month, day and year in the current locale; any other stored
// text is shown unchanged rather than dropped.
QString shownDate(const std::string& stored) {
  const QDate date = QDate::fromString(toQt(stored), Qt::ISODate);
  return date.isValid() ? QLocale().toString(date, QStringLiteral("MMM d, yyyy")) : toQt(stored);
}

}  // namespace

QColor subscribeErrorColour() { return QColor(196, 43, 28); }

SubscribeStatus subscribeStatus(const SignupManager& manager, bool promptMode) {
  const SignupState& state = manager.state();
  if (promptMode) return {QStringLiteral("Later: Help > Subscribe to Updates"), kGrey};
  if (manager.sending()) return {QStringLiteral("Sending..."), kGrey};
  if (state.pending) return {QStringLiteral("Not sent yet: retries at the next start"), kGrey};
  // This is checked before the general error so that a bad address gets its own hint instead of
  // the raw server code.
  if (state.lastError == "invalid_email")
    return {QStringLiteral("Not accepted: check the email address"), subscribeErrorColour()};
  if (!state.lastError.empty())
    return {QStringLiteral("Not accepted by the server (%1)").arg(toQt(state.lastError)), subscribeErrorColour()};
  if (!state.acceptedOn.empty()) {
    // An acceptance with no topic ticked was an unsubscribe, so the same stored date then reads as
    // unsubscribed.
    if (state.wantsProduct || state.wantsCorvanta)
      return {QStringLiteral("\u2713 Subscribed on %1").arg(shownDate(state.acceptedOn)), kGreen};
    return {QStringLiteral("Unsubscribed on %1").arg(shownDate(state.acceptedOn)), kGrey};
  }
  return {QString(), kGrey};
}

SubscribeButton subscribeButton(bool promptMode, bool addressValid, bool anyTopic, bool addressStored) {
  if (promptMode) return {QStringLiteral("&Subscribe"), addressValid && anyTopic};
  if (anyTopic) return {addressStored ? QStringLiteral("&Save") : QStringLiteral("&Subscribe"), addressValid};
  // Unsubscribing needs an address already stored, because without one there is no subscription to
  // remove.
  return {QStringLiteral("&Unsubscribe"), addressValid && addressStored};
}

}  // namespace pv
