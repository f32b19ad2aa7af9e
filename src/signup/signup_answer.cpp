#include "signup/signup_answer.h"

#include <nlohmann/json.hpp>

namespace pv {
namespace {

bool refusesForGood(long status) {
  return status >= 400 && status <= 499 && status != 407 && status != 408 && status != 429;
}

}  // namespace

SignupAnswer readSignupAnswer(long status, std::string_view body, bool cut) {
  if (status != 200 && !refusesForGood(status)) return {SignupOutcome::notAnswered, {}};
  const nlohmann::json answer = cut ? nlohmann::json() : nlohmann::json::parse(body, nullptr, false);
  if (status != 200) {
    if (answer.is_object()) {
      const auto error = answer.find("error");
      if (error != answer.end() && error->is_string() && !error->get_ref<const std::string&>().empty())
        return {SignupOutcome::refused, error->get<std::string>()};
    }
    return {SignupOutcome::refused, "http_" + std::to_string(status)};
  }
  if (cut) return {SignupOutcome::refused, "answer longer than " + std::to_string(kSignupAnswerLimit) + " bytes"};
  if (answer.is_discarded()) return {SignupOutcome::refused, "answer is not JSON"};
  if (answer.is_object()) {
    const auto ok = answer.find("ok");
    if (ok != answer.end() && ok->is_boolean() && ok->get<bool>()) return {SignupOutcome::accepted, {}};
  }
  return {SignupOutcome::notAnswered, {}};
}

}  // namespace pv
