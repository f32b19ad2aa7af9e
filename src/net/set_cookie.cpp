/*
 * Turns one Set-Cookie header value into a cookie for the jar, or into a removal, checked against
 * the URL it came from. The name and value come first, then the attributes in any order. Max-Age
 * takes priority over Expires, a Domain must cover the request host, and a Secure cookie is
 * accepted only from an https request.
 */
#include <curl/curl.h>

#include <algorithm>
#include <limits>

#include "model/text_utils.h"
#include "net/cookie.h"
#include "net/url_parts.h"

namespace pv {
namespace {

constexpr std::int64_t kMaxAgeCapSeconds = 34560000;  // 400 days

std::string_view trimCookieSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A signed decimal integer after optional blanks; nothing when no digit follows. Saturates.
std::optional<std::int64_t> readMaxAge(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  std::int64_t magnitude = 0;
  // Once the magnitude reaches this limit it stays there, so one more digit can never overflow an
  // int64_t.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = magnitude >= kLimit ? kLimit : magnitude * 10 + (text[i] - '0');
  if (i == digitsStart) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

std::string defaultCookiePath(const std::string& requestPath) {
  const size_t lastSlash = requestPath.rfind('/');
  // "/a/b/c" gives "/a/b", while "/a", "" and a path without a slash give "/".
  if (lastSlash == std::string::npos || lastSlash == 0) return "/";
  return requestPath.substr(0, lastSlash);
}

}  // namespace

bool hostMatchesDomain(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host[host.size() - domain.size() - 1] == '.' &&
         host.substr(host.size() - domain.size()) == domain;
}

std::optional<std::int64_t> parseHttpDate(const std::string& text) {
  const time_t parsed = curl_getdate(text.c_str(), nullptr);
  // curl_getdate returns -1 for text it cannot read.
  if (parsed == -1) return std::nullopt;
  return static_cast<std::int64_t>(parsed);
}

std::optional<SetCookieLine> parseSetCookie(std::string_view value, const UrlParts& request, std::int64_t now) {
  const size_t firstSemicolon = value.find(';');
  const std::string_view pair = trimCookieSpace(value.substr(0, firstSemicolon));
  SetCookieLine line;
  Cookie& cookie = line.cookie;
  if (const size_t equals = pair.find('='); equals != std::string_view::npos) {
    cookie.name = std::string(trimCookieSpace(pair.substr(0, equals)));
    cookie.value = std::string(trimCookieSpace(pair.substr(equals + 1)));
  } else {
    // A pair without '=' is a value with an empty name; an empty pair makes no cookie.
    cookie.value = std::string(pair);
  }
  if (cookie.name.empty() && cookie.value.empty()) return std::nullopt;

  std::string domain;
  std::optional<std::string> path;
  std::optional<std::int64_t> maxAge, expires;
  if (firstSemicolon != std::string_view::npos) {
    std::string_view attributes = value.substr(firstSemicolon + 1);
    for (;;) {
      const size_t next = attributes.find(';');
      const std::string_view attribute = trimCookieSpace(attributes.substr(0, next));
      const size_t equals = attribute.find('=');
      const std::string name = lowerAscii(trimCookieSpace(attribute.substr(0, equals)));
      const std::string_view attributeValue =
          equals == std::string_view::npos ? std::string_view() : trimCookieSpace(attribute.substr(equals + 1));
      if (name == "domain") {
        domain = lowerAscii(attributeValue);
        // Leading dots are dropped, so ".site.org" is kept as "site.org", and a Domain of only
        // dots counts as no Domain.
        domain.erase(0, domain.find_first_not_of('.'));
      } else if (name == "path") {
        if (!attributeValue.empty() && attributeValue.front() == '/') path = std::string(attributeValue);
      } else if (name == "secure") {
        cookie.secure = true;
      } else if (name == "max-age") {
        // A Max-Age without digits leaves any earlier Max-Age in place.
        if (const auto seconds = readMaxAge(attributeValue)) maxAge = seconds;
      } else if (name == "expires") {
        if (const auto date = parseHttpDate(std::string(attributeValue))) expires = date;
      }
      if (next == std::string_view::npos) break;
      attributes.remove_prefix(next + 1);
    }
  }

  if (maxAge) {
    // A Max-Age of 0 or less asks for removal; a positive one counts from now and is capped, so
    // Max-Age 3600 at now 1000 expires at 4600.
    if (*maxAge <= 0)
      line.remove = true;
    else
      cookie.expires = now + std::min(*maxAge, kMaxAgeCapSeconds);
  } else if (expires) {
    // Expires is read only when no Max-Age was given; a date at or before now, or before 1970,
    // removes the cookie.
    if (*expires <= now || *expires < 0)
      line.remove = true;
    else
      cookie.expires = *expires;
  }

  if (!domain.empty()) {
    // A Domain that does not cover the request host, or that has no dot such as "org", rejects the
    // whole line.
    if (!hostMatchesDomain(request.host, domain) || domain.find('.') == std::string::npos) return std::nullopt;
    cookie.domain = domain;
    cookie.hostOnly = false;
  } else {
    cookie.domain = request.host;
    cookie.hostOnly = true;
  }
  cookie.path = path ? *path : defaultCookiePath(request.path);
  if (cookie.secure && request.scheme != "https") return std::nullopt;
  return line;
}

}  // namespace pv
