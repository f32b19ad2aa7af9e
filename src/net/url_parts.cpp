/*
 * Splits URLs into a lower-cased scheme, host, origin and path, and takes a two-label domain from
 * a host; splitUrl uses hostWithoutPort to drop the port from the authority.
 */
#include "net/url_parts.h"

#include "model/text_utils.h"

namespace pv {

UrlParts splitUrl(std::string_view url) {
  UrlParts parts;
  std::string_view rest = url;
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) {
    parts.scheme = "https";
  } else {
    parts.scheme = lowerAscii(url.substr(0, schemeEnd));
    rest = url.substr(schemeEnd + 3);
  }
  // The authority ends at the first "/", "?" or "#", or at the end of the text.
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string authority = lowerAscii(rest.substr(0, authorityEnd));
  parts.host = std::string(hostWithoutPort(authority));
  parts.origin = parts.scheme + "://" + authority;
  if (authorityEnd == std::string_view::npos || rest[authorityEnd] != '/') {
    parts.path.assign(1, '/');  // assigning a literal trips a false -Wrestrict in GCC 12
  } else {
    const std::string_view fromPath = rest.substr(authorityEnd);
    parts.path = std::string(fromPath.substr(0, fromPath.find_first_of("?#")));
  }
  return parts;
}

std::string registrableDomain(std::string_view host) {
  const size_t last = host.rfind('.');
  // A host with no dot, or whose only last dot is its first character as in ".com", is returned
  // whole; the check also keeps last - 1 below from wrapping.
  if (last == std::string_view::npos || last == 0) return std::string(host);
  const size_t secondToLast = host.rfind('.', last - 1);
  if (secondToLast == std::string_view::npos) return std::string(host);
  // "a.b.example.com" gives "example.com"; "example.com" has no second dot and stays whole.
  return std::string(host.substr(secondToLast + 1));
}

std::string_view hostWithoutPort(std::string_view authority) { return authority.substr(0, authority.find(':')); }

}  // namespace pv
