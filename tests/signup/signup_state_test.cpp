/*
 * Checks loading and storing of the signup state on memory settings. The Prompted value is settled
 * once: when it is missing or outside 0 and 1, it is written as 1 for an existing installation and
 * 0 for a first run. A stored 0 or 1 is kept. The second test round-trips the stored choices and
 * shows when a stored submission counts as pending.
 */
#include <gtest/gtest.h>

#include "model/settings_store.h"
#include "signup/signup_state.h"

namespace pv {
namespace {

TEST(SignupState, PromptSettledOnceByTheKindOfRun) {
  const struct {
    std::optional<std::uint32_t> stored;
    bool firstRun;
    bool prompted;
    std::uint32_t written;
  } cases[] = {
      {std::nullopt, true, false, 0},  // a new installation gets the prompt
      {std::nullopt, false, true, 1},  // one that existed before does not
      {7, true, false, 0},             // out of range: settled again
      {0, false, false, 0},            // settled values stay
      {1, true, true, 1},
  };
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    if (c.stored) settings.writeNumber(kSignupSection, "Prompted", *c.stored);
    EXPECT_EQ(loadSignupState(settings, c.firstRun).prompted, c.prompted);
    // Reading the number back shows the decision was written, so it is not made again on the next
    // start.
    EXPECT_EQ(settings.readNumber(kSignupSection, "Prompted"), c.written);
  }
}

TEST(SignupState, StoredChoicesAndPending) {
  MemorySettingsStore settings;
  // With nothing stored, both choices and fromMenu default to true and nothing is pending.
  SignupState defaults = loadSignupState(settings, false);
  EXPECT_TRUE(defaults.wantsProduct && defaults.wantsCorvanta && defaults.fromMenu);
  EXPECT_FALSE(defaults.pending);

  SignupState chosen;
  chosen.email = "ann@example.com";
  chosen.wantsProduct = false;
  chosen.fromMenu = false;
  settings.writeText(kSignupSection, "LastError", "old");
  // Storing a submission marks it pending and clears an earlier LastError, while the choice left
  // unset keeps its default of true.
  storeSubmission(settings, chosen);
  const SignupState read = loadSignupState(settings, false);
  EXPECT_EQ(read.email, "ann@example.com");
  EXPECT_FALSE(read.wantsProduct);
  EXPECT_TRUE(read.wantsCorvanta);
  EXPECT_FALSE(read.fromMenu);
  EXPECT_TRUE(read.pending);
  EXPECT_EQ(read.lastError, "");

  settings.writeText(kSignupSection, "Email", "");  // pending without an address is nothing to send
  EXPECT_FALSE(loadSignupState(settings, false).pending);
}

}  // namespace
}  // namespace pv
