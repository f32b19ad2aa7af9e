/*
 * Reads the newsletter values from the "Signup" section and writes a new submission back;
 * SignupManager writes the keys for the answer itself.
 */
#include "signup/signup_state.h"

#include "model/settings_store.h"

namespace pv {

SignupState loadSignupState(SettingsStore& settings, bool firstRun) {
  SignupState state;
  const auto prompted = settings.readNumber(kSignupSection, "Prompted");
  // A missing value or one above 1 is settled: a first run stores 0 so the prompt will show, an
  // older installation stores 1. Any other stored value is kept, and only 1 reads as prompted.
  if (!prompted || *prompted > 1) {
    settings.writeNumber(kSignupSection, "Prompted", firstRun ? 0 : 1);
    state.prompted = !firstRun;
  } else {
    state.prompted = *prompted == 1;
  }
  state.installId = settings.text(kSignupSection, "InstallId");
  state.email = settings.text(kSignupSection, "Email");
  state.acceptedOn = settings.text(kSignupSection, "AcceptedOn");
  state.lastError = settings.text(kSignupSection, "LastError");
  state.wantsProduct = settings.number(kSignupSection, "Product", 1) != 0;
  state.wantsCorvanta = settings.number(kSignupSection, "Corvanta", 1) != 0;
  // Anything but "first_run", a missing key included, counts as coming from the menu.
  state.fromMenu = settings.text(kSignupSection, "Source", "menu") != "first_run";
  // A pending flag without an address is dropped, since queue sends nothing for an empty email.
  state.pending = settings.number(kSignupSection, "Pending", 0) != 0 && !state.email.empty();
  return state;
}

void storeSubmission(SettingsStore& settings, const SignupState& state) {
  settings.writeText(kSignupSection, "Email", state.email);
  settings.writeNumber(kSignupSection, "Product", state.wantsProduct ? 1 : 0);
  settings.writeNumber(kSignupSection, "Corvanta", state.wantsCorvanta ? 1 : 0);
  settings.writeText(kSignupSection, "Source", state.fromMenu ? "menu" : "first_run");
  settings.writeNumber(kSignupSection, "Pending", 1);
  // Each new submission clears the last error, so an old refusal is not shown against it.
  settings.writeText(kSignupSection, "LastError", "");
}

}  // namespace pv
