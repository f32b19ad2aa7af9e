/*
 * Checks the rules behind a signup, each called directly with no network or settings involved.
 * These are how an address is normalised and validated, the exact JSON body built from a
 * submission, how an HTTP status and body map to an outcome and reason, and the shape and
 * uniqueness of new install ids.
 */
#include <gtest/gtest.h>

#include "signup/install_id.h"
#include "signup/signup_answer.h"
#include "signup/signup_email.h"
#include "signup/signup_request.h"

#include <regex>
#include <set>

namespace pv {
namespace {

// normalizeEmail trims surrounding whitespace, tabs and line breaks included, and lowercases.
// isValidEmail is then checked on its own against good and deliberately bad addresses.
TEST(SignupEmail, NormalisedThenChecked) {
  EXPECT_EQ(normalizeEmail(" \tAnn.Lee@Example.COM\r\n"), "ann.lee@example.com");
  const struct {
    const char* address;
    bool valid;
  } cases[] = {
      {"ann@example.com", true},
      {"a.b-c+tag@mail.example.co", true},
      {"ann@b.c", true},
      {"ann@example", false},       // no dot in the domain
      {"ann@@example.com", false},  // two "@"
      {"ann@x@example.com", false},
      {"ann.@example.com", false},  // local part ends with "."
      {".ann@example.com", false},
      {"an..n@example.com", false},
      {"ann@-example.com", false},  // label begins with "-"
      {"ann@example-.com", false},
      {"ann@exa_mple.com", false},
      {"ann@example..com", false},  // empty label
      {"an n@example.com", false},
      {"ann<x>@example.com", false},
      {"ann@example.com;bob@example.com", false},
      {"\"ann\"@example.com", false},
      {"caf\xC3\xA9@example.com", false},  // not ASCII
      {"@example.com", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidEmail(c.address), c.valid) << c.address;
  // The local part may hold 64 bytes but not 65, and a domain label may hold 63 bytes but not 64.
  EXPECT_TRUE(isValidEmail(std::string(64, 'a') + "@example.com"));
  EXPECT_FALSE(isValidEmail(std::string(65, 'a') + "@example.com"));
  EXPECT_FALSE(isValidEmail("ann@" + std::string(64, 'b') + ".com"));
  // Three 63-byte labels and two dots make a 191-byte domain. With 62 local bytes and the "@" the
  // address is 62 + 1 + 191 = 254 bytes, the longest accepted, and one byte more is refused.
  const std::string domain = std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd');
  EXPECT_TRUE(isValidEmail(std::string(62, 'a') + "@" + domain));   // 254 bytes
  EXPECT_FALSE(isValidEmail(std::string(63, 'a') + "@" + domain));  // 255
}

// Compared as one whole string, so member order, spacing and writing false booleans are all part
// of what is checked.
TEST(SignupRequest, MembersInOrderWithoutBlanksAndEscaped) {
  SignupSubmission submission{"ann@example.com", true,         false, "0f8c3b2a-1d4e-4f60-9a7b-5c6d7e8f9a0b",
                              "1.4.0",           "10.0.22631", false};
  EXPECT_EQ(signupRequestBody(submission),
            "{\"email\":\"ann@example.com\",\"pnv_updates\":true,\"corvanta_news\":false,"
            "\"install_id\":\"0f8c3b2a-1d4e-4f60-9a7b-5c6d7e8f9a0b\",\"app\":\"Pennyvale\",\"app_version\":\"1.4.0\","
            "\"os_version\":\"10.0.22631\",\"source\":\"first_run\"}");
  submission.appVersion = "a\"b\\c\td\ne\rf\x01g\xC3\xA9";
  // fromMenu true switches the source member from first_run to menu.
  submission.fromMenu = true;
  const std::string body = signupRequestBody(submission);
  EXPECT_NE(body.find("\"app_version\":\"a\\\"b\\\\c\\td\\ne\\rf\\u0001g\xC3\xA9\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"source\":\"menu\"}"), std::string::npos);
}

// A 200 is accepted only when an ok member holds the literal true, with whitespace allowed, even
// inside an array or when the body is cut off after true. A string "true", false, ok inside a text
// or a cut-off tru are not answered. A 4xx other than 407, 408 and 429 is a refusal. Its reason is
// the error text when that is a non-empty string, and http_ plus the status otherwise. Those three
// statuses, 5xx, redirects and 0 count as not answered, so the submission is sent again later.
TEST(SignupAnswer, StatusAndBodyDecide) {
  using O = SignupOutcome;
  const struct {
    long status;
    const char* body;
    O outcome;
    const char* reason;
  } cases[] = {
      {200, "{\"ok\":true}", O::accepted, ""},
      {200, "{\"ok\": \t true, \"id\": 5}", O::accepted, ""},
      {200, "{\"ok\":false}", O::notAnswered, ""},
      {200, "{\"ok\":\"true\"}", O::notAnswered, ""},
      {200, "{\"note\":\"\\\"ok\\\": true\"}", O::notAnswered, ""},  // "ok" inside a text is no member
      {200, "[{\"ok\":true}]", O::accepted, ""},
      {200, "{\"ok\":true", O::accepted, ""},  // cut off after the part that counts
      {200, "{\"ok\":\ttrue}", O::accepted, ""},
      {200, "{\"ok\": tru", O::notAnswered, ""},
      {200, "<html>ok</html>", O::notAnswered, ""},  // a network's login page: send again later
      {200, "", O::notAnswered, ""},
      {400, "{\"error\":\"invalid_email\"}", O::refused, "invalid_email"},
      {422, "{\"status\":\"no\"}", O::refused, "http_422"},
      {409, "not json", O::refused, "http_409"},
      {403, "{\"error\":\"\"}", O::refused, "http_403"},
      {499, "{\"error\":7}", O::refused, "http_499"},
      {407, "{\"error\":\"proxy\"}", O::notAnswered, ""},
      {408, "", O::notAnswered, ""},
      {429, "{\"error\":\"slow_down\"}", O::notAnswered, ""},
      {503, "{\"error\":\"down\"}", O::notAnswered, ""},
      {301, "", O::notAnswered, ""},
      {0, "", O::notAnswered, ""},
  };
  for (const auto& c : cases) {
    // The third argument false treats the body as complete.
    const SignupAnswer answer = readSignupAnswer(c.status, c.body, false);
    EXPECT_EQ(answer.outcome, c.outcome) << c.status << " " << c.body;
    EXPECT_EQ(answer.reason, c.reason) << c.status << " " << c.body;
  }
  // With true, as for a body cut at the read limit, an ok already seen still accepts. A cut body
  // without one stays not answered, and a refusal whose error text is cut off falls back to
  // http_400.
  EXPECT_EQ(readSignupAnswer(200, "{\"ok\":true,\"pad\":\"", true).outcome, SignupOutcome::accepted);
  EXPECT_EQ(readSignupAnswer(200, "{\"pad\":\"xxx", true).outcome, SignupOutcome::notAnswered);
  EXPECT_EQ(readSignupAnswer(400, "{\"error\":\"x\"", true).reason, "http_400");
}

// Each of 50 ids must match the version-4 UUID layout, lowercase hex with version digit 4 and
// variant 8, 9, a or b, and all 50 must differ. newInstallId returns an optional, so a failure to
// make one shows as empty.
TEST(InstallId, RandomVersionFourUuid) {
  std::set<std::string> seen;
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (int i = 0; i < 50; ++i) {
    const auto id = newInstallId();
    ASSERT_TRUE(id);
    EXPECT_TRUE(std::regex_match(*id, shape)) << *id;
    seen.insert(*id);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace pv
