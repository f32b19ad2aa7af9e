#pragma once
#include <string>

namespace pv {

class SettingsStore;

// The newsletter values kept in the settings section "Signup".
struct SignupState {
  bool prompted = true;  // the first-use prompt was shown or is not wanted
  std::string installId;
  std::string email;       // the address last submitted, normalised
  std::string acceptedOn;  // local date of the last acceptance, "YYYY-MM-DD"
  std::string lastError;   // the service's reason for the last refusal
  bool wantsProduct = true;
  bool wantsCorvanta = true;
  bool fromMenu = true;
  bool pending = false;  // submitted, not answered yet
};

inline constexpr const char* kSignupSection = "Signup";

// Reads the stored values. A "Prompted" that is missing (or out of range) is settled and written
// back: a first run will show the prompt, an installation that existed before will not.
SignupState loadSignupState(SettingsStore& settings, bool firstRun);

// Stores a new submission: address, topics, source, pending, no error.
void storeSubmission(SettingsStore& settings, const SignupState& state);

}  // namespace pv
