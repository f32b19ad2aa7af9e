// Any bytes as a response's cookies: the first line is the request URL, every further line a
// Set-Cookie value. Storing never crashes and keeps the jar's invariants; the Cookie line for
// the same URL is well formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/cookie_jar.h"
#include "net/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::int64_t kNow = 1700000000;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t firstBreak = input.find('\n');
  const std::string url = input.substr(0, firstBreak);
  std::vector<std::string> values;
  for (size_t start = firstBreak; start != std::string::npos && start < input.size();) {
    const size_t end = input.find('\n', start + 1);
    values.push_back(input.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
    start = end;
  }
  const pv::UrlParts request = pv::splitUrl(url);
  pv::CookieJar jar;
  jar.store(request, values, kNow);
  jar.store(request, values, kNow + 100);  // the same values again replace or remove, never add twice
  const std::vector<pv::Cookie> cookies = jar.snapshot();
  if (cookies.size() > pv::CookieJar::kCapacity || cookies.size() > values.size()) std::abort();
  for (const pv::Cookie& c : cookies) {
    if (c.path.empty() || c.path.front() != '/') std::abort();
    if (!c.hostOnly && (c.domain.empty() || c.domain.front() == '.')) std::abort();
    if (c.hostOnly && c.domain != request.host) std::abort();
    if (c.secure && request.scheme != "https") std::abort();
  }
  const std::string header = jar.cookieHeaderFor(request, kNow);
  if (!header.empty() && (header.rfind("Cookie: ", 0) != 0 || !header.ends_with("\r\n"))) std::abort();
  return 0;
}
