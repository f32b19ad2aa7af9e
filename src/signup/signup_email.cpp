/*
 * Cleans and checks an address typed into the sign-up form, by rules narrower than the full
 * address grammar. Domain labels must be lower case, so normalizeEmail has to run first.
 */
#include "signup/signup_email.h"

namespace pv {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isLabelCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool isValidLabel(std::string_view label) {
  // A domain label is 1 to 63 bytes and neither starts nor ends with a hyphen.
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (const char c : label)
    if (!isLabelCharacter(c)) return false;
  return true;
}

bool isValidDomain(std::string_view domain) {
  // At least three bytes and one dot, so a bare host name without a dot fails.
  if (domain.size() < 3 || domain.find('.') == std::string_view::npos) return false;
  // Walks the labels from left to right. For "mail.example.org" it checks mail, then example, then
  // org, whose find gives npos and ends the walk. An empty label from a leading, trailing or
  // doubled dot fails isValidLabel.
  while (true) {
    const size_t dot = domain.find('.');
    if (!isValidLabel(domain.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    domain.remove_prefix(dot + 1);
  }
}

}  // namespace

std::string normalizeEmail(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::string address(text);
  // Only ASCII letters change; other bytes, UTF-8 included, pass through and are then refused by
  // isValidEmail.
  for (char& c : address)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return address;
}

bool isValidEmail(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  for (const char c : address)
    if (c < '!' || c > '~' || std::string_view("()<>[],;:\\\"").find(c) != std::string_view::npos) return false;
  const size_t at = address.find('@');
  // Exactly one "@": none, or a second one after the first, fails.
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos)
    return false;
  return isValidDomain(address.substr(at + 1));
}

}  // namespace pv
