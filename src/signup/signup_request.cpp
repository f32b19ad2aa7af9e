/*
 * Writes the JSON body of one submission by hand: members appended in a fixed order, strings
 * escaped, flags as bare true or false.
 */
#include "signup/signup_request.h"

#include <cstdio>

namespace pv {
namespace {

void appendString(std::string& out, const std::string& text) {
  out += '"';
  // Bytes from 0x80 up are copied as they are, so UTF-8 passes unchanged; only the quote, the
  // backslash and control characters are escaped.
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendMember(std::string& out, const char* name, const std::string& text) {
  // A comma goes before every member but the first: the body is only "{", of size 1, before the
  // first member.
  out += out.size() > 1 ? ",\"" : "\"";
  out += name;
  out += "\":";
  appendString(out, text);
}

void appendMember(std::string& out, const char* name, bool flag) {
  out += out.size() > 1 ? ",\"" : "\"";
  out += name;
  out += flag ? "\":true" : "\":false";
}

}  // namespace

std::string signupRequestBody(const SignupSubmission& submission) {
  std::string body = "{";
  appendMember(body, "email", submission.email);
  appendMember(body, "pnv_updates", submission.wantsProduct);
  appendMember(body, "corvanta_news", submission.wantsCorvanta);
  appendMember(body, "install_id", submission.installId);
  appendMember(body, "app", std::string("Pennyvale"));
  appendMember(body, "app_version", submission.appVersion);
  appendMember(body, "os_version", submission.osVersion);
  appendMember(body, "source", std::string(submission.fromMenu ? "menu" : "first_run"));
  body += '}';
  return body;
}

}  // namespace pv
