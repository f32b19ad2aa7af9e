/*
 * Keeps the cookies from Set-Cookie values in one vector under a mutex and builds the Cookie
 * header for later requests from them. Each new cookie gets a rising creation number that survives
 * replacement. That number decides the header order among equal path lengths and which cookie is
 * dropped when the jar is full.
 */
#include "net/cookie_jar.h"

#include <algorithm>
#include <chrono>

#include "model/day_number.h"
#include "net/url_parts.h"

namespace pv {
namespace {

bool hasExpired(const Cookie& cookie, std::int64_t now) { return cookie.expires != 0 && cookie.expires <= now; }

// hostOnly is part of the identity, so a host-only cookie and a domain cookie with the same name,
// domain and path are stored side by side.
bool sameIdentity(const Cookie& a, const Cookie& b) {
  return a.name == b.name && a.domain == b.domain && a.path == b.path && a.hostOnly == b.hostOnly;
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
  if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
  // With cookie path "/a", the paths "/a" and "/a/b" match and "/ab" does not; with "/a/" the
  // trailing slash already marks the boundary.
  return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

bool matches(const Cookie& cookie, const UrlParts& request, std::int64_t now) {
  if (hasExpired(cookie, now)) return false;
  if (cookie.secure && request.scheme != "https") return false;
  if (cookie.hostOnly ? request.host != cookie.domain : !hostMatchesDomain(request.host, cookie.domain)) return false;
  return pathMatches(request.path, cookie.path);
}

}  // namespace

void CookieJar::store(const UrlParts& request, const std::vector<std::string>& setCookieValues, std::int64_t now) {
  std::lock_guard lock(m_mutex);
  for (const std::string& value : setCookieValues)
    if (const auto line = parseSetCookie(value, request, now)) storeLocked(*line, now);
}

void CookieJar::store(const UrlParts& request, const std::vector<std::string>& setCookieValues) {
  // An empty list returns without reading the clock or taking the lock.
  if (!setCookieValues.empty()) store(request, setCookieValues, unixNow());
}

void CookieJar::storeLocked(const SetCookieLine& line, std::int64_t now) {
  const auto found =
      std::find_if(m_cookies.begin(), m_cookies.end(), [&](const Cookie& c) { return sameIdentity(c, line.cookie); });
  if (line.remove) {
    if (found != m_cookies.end()) m_cookies.erase(found);
    return;
  }
  if (found != m_cookies.end()) {
    // A replaced cookie keeps its creation number, and with it its place in the header order.
    const std::uint64_t created = found->created;
    *found = line.cookie;
    found->created = created;
    return;
  }
  m_cookies.push_back(line.cookie);
  m_cookies.back().created = ++m_created;
  if (m_cookies.size() <= kCapacity) return;
  // Over capacity, expired cookies go first. Only if none had expired is the oldest-created one
  // dropped, which is enough because each insert adds a single cookie.
  std::erase_if(m_cookies, [now](const Cookie& c) { return hasExpired(c, now); });
  if (m_cookies.size() <= kCapacity) return;
  m_cookies.erase(std::min_element(m_cookies.begin(), m_cookies.end(),
                                   [](const Cookie& a, const Cookie& b) { return a.created < b.created; }));
}

std::string CookieJar::cookieHeaderFor(const UrlParts& request, std::int64_t now) const {
  std::vector<const Cookie*> chosen;
  std::string header;
  std::lock_guard lock(m_mutex);
  for (const Cookie& cookie : m_cookies)
    if (matches(cookie, request, now)) chosen.push_back(&cookie);
  if (chosen.empty()) return {};
  std::stable_sort(chosen.begin(), chosen.end(), [](const Cookie* a, const Cookie* b) {
    // Longer paths come first, then older cookies: "/a/b" goes before "/a", and two cookies on "/"
    // keep creation order.
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->created < b->created;
  });
  header = "Cookie: ";
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0) header += "; ";
    // A cookie with no name is sent as its bare value.
    if (!chosen[i]->name.empty()) header += chosen[i]->name + "=";
    header += chosen[i]->value;
  }
  return header + "\r\n";
}

std::string CookieJar::cookieHeaderFor(const UrlParts& request) const { return cookieHeaderFor(request, unixNow()); }

std::vector<Cookie> CookieJar::snapshot() const {
  std::lock_guard lock(m_mutex);
  return m_cookies;
}

void CookieJar::clear() {
  std::lock_guard lock(m_mutex);
  m_cookies.clear();
}

}  // namespace pv
