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
// "error" text, or "http_" and the status. A 200 is accepted only for a JSON object whose "ok"
// is true; one that does not fit the limit (`cut`) or is no JSON is refused with a reason that
// says so, as it cannot be trusted to mean acceptance.
SignupAnswer readSignupAnswer(long status, std::string_view body, bool cut);

}  // namespace pv
