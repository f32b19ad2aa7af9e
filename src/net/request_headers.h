#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pv {

struct BrowserIdentity;
class KnownSites;
class CookieJar;

// What a browser request carries besides its user agent.
struct RequestContext {
  const BrowserIdentity& identity;
  const KnownSites& sites;
  const CookieJar& jar;
};

// The header block of a request for `url`: lines ending in CR LF, no final empty line, no
// User-Agent. With a page (given, or the page of the host's KnownSites row) it is a script fetch
// from that page; without one a top-level navigation.
std::string buildRequestHeaders(const RequestContext& context, std::string_view url, std::string_view page,
                                bool acceptCompressed);

// The lines of a header block, without their CR LF and without empty lines.
std::vector<std::string_view> headerLines(std::string_view block);

}  // namespace pv
