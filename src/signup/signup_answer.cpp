/*
 * Turns the service's HTTP status and body into accepted, not answered (to be sent again), or
 * refused with a reason.
 */
#include "signup/signup_answer.h"

#include <nlohmann/json.hpp>

namespace pv {
namespace {

bool refusesForGood(long status) {
  // Only a 4xx is final; 407 (proxy authentication), 408 (request timeout) and 429 (too many
  // requests) are passing conditions, so they are retried.
  return status >= 400 && status <= 499 && status != 407 && status != 408 && status != 429;
}

// Read as text, not as JSON: the answer may be cut at the read limit, and the service's "ok"
// is all that counts.
bool saysOk(std::string_view body) {
  constexpr std::string_view kOk = "\"ok\":";
  constexpr std::string_view kTrue = "true";
  // Every occurrence is tried in turn: for {"ok": true} the match is at 1, one space is skipped
  // after the colon, and "true" follows.
  for (size_t at = body.find(kOk); at != std::string_view::npos; at = body.find(kOk, at + 1)) {
    size_t value = at + kOk.size();
    while (value < body.size() && (body[value] == ' ' || body[value] == '\t')) ++value;
    if (body.substr(value, kTrue.size()) == kTrue) return true;
  }
  return false;
}

}  // namespace

SignupAnswer readSignupAnswer(long status, std::string_view body, bool cut) {
  if (status == 200) return {saysOk(body) ? SignupOutcome::accepted : SignupOutcome::notAnswered, {}};
  if (!refusesForGood(status)) return {SignupOutcome::notAnswered, {}};
  // A cut body is not parsed at all, and parse with exceptions off gives a discarded value instead
  // of throwing. Either way the reason falls through to "http_" and the status. A 400 with an
  // empty "error" text also ends as "http_400".
  const nlohmann::json answer = cut ? nlohmann::json() : nlohmann::json::parse(body, nullptr, false);
  if (answer.is_object()) {
    const auto error = answer.find("error");
    if (error != answer.end() && error->is_string() && !error->get_ref<const std::string&>().empty())
      return {SignupOutcome::refused, error->get<std::string>()};
  }
  return {SignupOutcome::refused, "http_" + std::to_string(status)};
}

}  // namespace pv
