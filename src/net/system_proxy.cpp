/*
 * Picks the proxy for a request from the system proxy settings. The bypass list is checked first;
 * then the server list is searched for an entry for the request's scheme, falling back to the
 * first entry without a scheme. Only Windows reads real settings, from the current user's Internet
 * Settings registry key; elsewhere the settings are empty, so no proxy is used.
 */
#include "net/system_proxy.h"

#include <algorithm>
#include <cctype>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pv {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Both lists separate their entries with semicolons or white space.
std::vector<std::string> entries(std::string_view list) {
  std::vector<std::string> out;
  std::string current;
  for (const char c : list) {
    if (c == ';' || std::isspace(static_cast<unsigned char>(c))) {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

// '*' stands for any run of characters, as in the bypass list.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
  // An empty pattern matches only empty text, and a '*' tries every split of the rest, so "*.corp"
  // matches "a.b.corp" but not "corp".
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip)
      if (wildcardMatch(pattern.substr(1), text.substr(skip))) return true;
    return false;
  }
  return !text.empty() && pattern.front() == text.front() && wildcardMatch(pattern.substr(1), text.substr(1));
}

bool bypassed(std::string_view bypass, const std::string& host) {
  for (const std::string& entry : entries(bypass)) {
    const std::string pattern = lowered(entry);
    // "<local>" matches any host name without a dot; other entries are compared in lower case with
    // the host, which the caller has already lowered.
    if (pattern == "<local>" ? host.find('.') == std::string::npos : wildcardMatch(pattern, host)) return true;
  }
  return false;
}

}  // namespace

std::string proxyFor(const SystemProxy& settings, std::string_view scheme, std::string_view host) {
  if (settings.servers.empty() || bypassed(settings.bypass, lowered(host))) return {};
  const std::string wanted = lowered(scheme) + "=";
  std::string bare;
  for (const std::string& entry : entries(settings.servers)) {
    // The scheme prefix is compared without regard to case, so with servers
    // "http=p1:80;https=p2:443" an https request gets "p2:443"; a bare "p3:8080" is used only when
    // no entry names the scheme.
    if (lowered(entry).rfind(wanted, 0) == 0) return entry.substr(wanted.size());
    if (entry.find('=') == std::string::npos && bare.empty()) bare = entry;
  }
  return bare;
}

#ifdef _WIN32
namespace {

constexpr wchar_t kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

std::string registryText(const wchar_t* name) {
  wchar_t buffer[2048];
  DWORD size = sizeof(buffer);
  if (RegGetValueW(HKEY_CURRENT_USER, kInternetSettings, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, nullptr, 0, nullptr, nullptr);
  // The length counts the terminating null, so 1 or less means an empty value, and the string is
  // sized one shorter.
  if (length <= 1) return {};
  std::string out(static_cast<size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer, -1, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace

// The values Internet Options writes and WinINet reads; a proxy that is switched off counts
// as none.
SystemProxy currentSystemProxy() {
  DWORD enabled = 0;
  DWORD size = sizeof(enabled);
  if (RegGetValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyEnable", RRF_RT_REG_DWORD, nullptr, &enabled, &size) !=
          ERROR_SUCCESS ||
      enabled == 0)
    return {};
  return SystemProxy{registryText(L"ProxyServer"), registryText(L"ProxyOverride")};
}
#else
SystemProxy currentSystemProxy() { return {}; }
#endif

}  // namespace pv
