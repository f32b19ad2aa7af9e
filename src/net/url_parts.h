#pragma once
#include <string>
#include <string_view>

namespace pv {

// A URL split the way the request headers and the cookie rules look at it.
struct UrlParts {
  std::string scheme;  // lower-case; "https" when the URL has no "://"
  std::string host;    // lower-case, without a port
  std::string origin;  // scheme + "://" + lower-case authority with any port
  std::string path;    // without query or fragment; "/" when empty
};

UrlParts splitUrl(std::string_view url);

// The part of the host after its second-to-last dot; a host with fewer than two dots is whole.
std::string registrableDomain(std::string_view host);

// "example.com:8443" -> "example.com".
std::string_view hostWithoutPort(std::string_view authority);

}  // namespace pv
