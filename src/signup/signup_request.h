#pragma once
#include <string>

namespace pv {

// What one submission to the newsletter service says.
struct SignupSubmission {
  std::string email;  // normalised
  bool wantsProduct = true;
  bool wantsCorvanta = true;
  std::string installId;
  std::string appVersion;
  std::string osVersion;
  bool fromMenu = true;
};

// The JSON body, members in the order the service documents, without blanks.
std::string signupRequestBody(const SignupSubmission& submission);

}  // namespace pv
