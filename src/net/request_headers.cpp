/*
 * Builds the browser-like header block for an outgoing request, as either a top-level navigation
 * or a script fetch from a page. Both shapes add client hints only over https, then the shared
 * encoding and language lines and the cookies the jar holds for the request URL. headerLines
 * splits such a block back into single lines.
 */
#include "net/request_headers.h"

#include "net/browser_identity.h"
#include "net/cookie_jar.h"
#include "net/known_sites.h"
#include "net/url_parts.h"

namespace pv {
namespace {

constexpr const char* kAcceptEncoding = "Accept-Encoding: gzip, deflate\r\n";
constexpr const char* kAcceptLanguage = "Accept-Language: en-US,en;q=0.9\r\n";

std::string navigationHeaders(const RequestContext& context, const UrlParts& request, bool acceptCompressed) {
  std::string block;
  if (request.scheme == "https") {
    const ClientHints& hints = context.identity.hints;
    block += hints.brands + hints.mobile + hints.platform;
  }
  block +=
      "Upgrade-Insecure-Requests: 1\r\n"
      "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
      "application/signed-exchange;v=b3;q=0.7\r\n"
      "Sec-Fetch-Site: none\r\n"
      "Sec-Fetch-Mode: navigate\r\n"
      "Sec-Fetch-User: ?1\r\n"
      "Sec-Fetch-Dest: document\r\n";
  if (acceptCompressed) block += kAcceptEncoding;
  block += kAcceptLanguage;
  block += context.jar.cookieHeaderFor(request);
  block += "Priority: u=0, i\r\n";
  return block;
}

std::string fetchHeaders(const RequestContext& context, const UrlParts& request, const SiteProfile* site,
                         std::string page, bool acceptCompressed) {
  const UrlParts pageParts = splitUrl(page);
  const size_t schemeEnd = page.find("://");
  const size_t afterScheme = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  if (pageParts.path == "/" && page.find('/', afterScheme) == std::string::npos) page += '/';
  const bool sameOrigin = request.origin == pageParts.origin;
  // Same-site is checked only when the origins differ, and it needs the same scheme and the same
  // registrable domain; anything else counts as cross-site.
  const bool sameSite = !sameOrigin && request.scheme == pageParts.scheme &&
                        registrableDomain(request.host) == registrableDomain(pageParts.host);

  std::string block;
  if (request.scheme == "https") {
    const ClientHints& hints = context.identity.hints;
    block += hints.platform + hints.brands + hints.mobile;
  }
  // Without a KnownSites row, the fetch accepts any type.
  block += "Accept: " + (site ? site->accept : std::string("*/*")) + "\r\n";
  if (sameOrigin) {
    block += "Sec-Fetch-Site: same-origin\r\n";
  } else {
    block += "Origin: " + pageParts.origin + "\r\n";
    block += sameSite ? "Sec-Fetch-Site: same-site\r\n" : "Sec-Fetch-Site: cross-site\r\n";
  }
  block += "Sec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n";
  // A cross-origin Referer is cut down to the page's origin plus "/", while a same-origin one
  // keeps the full page address.
  block += "Referer: " + (sameOrigin ? page : pageParts.origin + "/") + "\r\n";
  if (acceptCompressed) block += kAcceptEncoding;
  block += kAcceptLanguage;
  block += context.jar.cookieHeaderFor(request);
  block += "Priority: u=1, i\r\n";
  return block;
}

}  // namespace

std::string buildRequestHeaders(const RequestContext& context, std::string_view url, std::string_view page,
                                bool acceptCompressed) {
  const UrlParts request = splitUrl(url);
  const SiteProfile* site = context.sites.find(request.host);
  std::string chosenPage(page);
  // An explicit page wins over the host's row; with neither, the request is sent as a navigation.
  if (chosenPage.empty() && site) chosenPage = site->pageUrl;
  if (chosenPage.empty()) return navigationHeaders(context, request, acceptCompressed);
  return fetchHeaders(context, request, site, chosenPage, acceptCompressed);
}

std::vector<std::string_view> headerLines(std::string_view block) {
  std::vector<std::string_view> lines;
  while (!block.empty()) {
    const size_t end = block.find("\r\n");
    // A CR LF at the very start yields an empty piece, which is skipped, and a final piece without
    // CR LF is kept, so "A\r\n\r\nB" gives "A" and "B".
    if (end != 0) lines.push_back(block.substr(0, end));
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace pv
