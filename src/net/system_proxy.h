#pragma once
#include <string>
#include <string_view>

namespace pv {

// The user's proxy settings as Windows keeps them for WinINet (Internet Options): the proxy
// list ("host:port", or per scheme "http=host:port;https=host:port") and the bypass list
// ("<local>;*.example.com;10.*").
struct SystemProxy {
  std::string servers;
  std::string bypass;
};

// The proxy a request to `scheme`://`host` goes through, as WinINet and WinHTTP choose it:
// the scheme's own entry, else a bare "host:port" entry; none when the host is on the bypass
// list ("<local>" takes hosts without a dot). Empty when the request goes direct.
std::string proxyFor(const SystemProxy& settings, std::string_view scheme, std::string_view host);

// The current user's settings (Windows); empty elsewhere, where libcurl reads the usual
// environment variables itself.
SystemProxy currentSystemProxy();

}  // namespace pv
