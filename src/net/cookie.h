#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv {

struct UrlParts;

// One entry of the cookie jar.
struct Cookie {
  std::string name;  // may be empty
  std::string value;
  std::string domain;  // lower-case, no leading dots
  std::string path;    // begins with "/"
  bool hostOnly = true;
  bool secure = false;
  std::int64_t expires = 0;  // Unix seconds; 0 = lives until the program ends
  std::uint64_t created = 0;
};

// A Set-Cookie value read against the request that received it.
struct SetCookieLine {
  Cookie cookie;        // `created` not yet assigned
  bool remove = false;  // Max-Age <= 0 or an Expires not after now: erase the same cookie
};

// Reads one Set-Cookie value; nothing when the rules reject it (empty, foreign or dotless
// Domain, Secure over plain HTTP).
std::optional<SetCookieLine> parseSetCookie(std::string_view value, const UrlParts& request, std::int64_t now);

// The host equals the domain or ends with "." + domain.
bool hostMatchesDomain(std::string_view host, std::string_view domain);

// An HTTP date in the forms browsers accept (RFC 1123, RFC 850, asctime), as Unix seconds.
std::optional<std::int64_t> parseHttpDate(const std::string& text);

}  // namespace pv
