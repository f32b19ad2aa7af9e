#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pv {

enum class SignupOutcome { accepted, notAnswered, refused };

struct SignupAnswer {
  SignupOutcome outcome = SignupOutcome::notAnswered;
  std::string reason;  // why it was refused
};

// The most of an answer that is read.
inline constexpr size_t kSignupAnswerLimit = 4096;

// What the service's answer means. No connection (status 0), 407, 408, 429 and other statuses
// outside 200 and 4xx leave the submission to be sent again; a 4xx is refused with the answer's
// "error" text, or "http_" and the status. A 200 is accepted when the text read holds "ok", a
// colon, blanks and true. Any other 200 (a network's login page, a body cut off at the limit)
// did not come from the service as meant: the submission stays pending and is sent again.
SignupAnswer readSignupAnswer(long status, std::string_view body, bool cut);

}  // namespace pv
