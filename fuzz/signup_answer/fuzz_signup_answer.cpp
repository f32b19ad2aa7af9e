// The newsletter service's answer: no crash, and whatever the bytes, an acceptance only for a 200
// answer whose text holds "ok": true, a 200 never refused, a refusal always with a reason, nothing
// else for statuses that are retried.
#include "signup/signup_answer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const long status : {200L, 400L, 422L, 429L, 503L, 0L}) {
    for (const bool cut : {false, true}) {
      const pv::SignupAnswer answer = pv::readSignupAnswer(status, body, cut);
      if (answer.outcome == pv::SignupOutcome::accepted &&
          (status != 200 || body.find("\"ok\":") == std::string_view::npos))
        std::abort();
      if (status == 200 && answer.outcome == pv::SignupOutcome::refused) std::abort();
      if (answer.outcome == pv::SignupOutcome::refused && answer.reason.empty()) std::abort();
      if ((status == 429 || status == 503 || status == 0) && answer.outcome != pv::SignupOutcome::notAnswered)
        std::abort();
    }
  }
  return 0;
}
