#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "net/cookie.h"

namespace pv {

// The process's cookies, in memory only. Every request thread shares it.
class CookieJar {
 public:
  static constexpr size_t kCapacity = 3000;

  // Stores the Set-Cookie values of one response, under one lock and one reading of `now`.
  void store(const UrlParts& request, const std::vector<std::string>& setCookieValues, std::int64_t now);
  void store(const UrlParts& request, const std::vector<std::string>& setCookieValues);
  // "Cookie: a=1; b=2\r\n" for the request, or "" when no cookie matches.
  std::string cookieHeaderFor(const UrlParts& request, std::int64_t now) const;
  std::string cookieHeaderFor(const UrlParts& request) const;

  std::vector<Cookie> snapshot() const;
  void clear();

 private:
  void storeLocked(const SetCookieLine& line, std::int64_t now);

  mutable std::mutex m_mutex;
  std::vector<Cookie> m_cookies;  // guarded by m_mutex; insertion order
  std::uint64_t m_created = 0;    // guarded by m_mutex; the last number handed out
};

}  // namespace pv
