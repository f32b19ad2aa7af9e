// The proxy of the user's Internet Options carries the program's HTTPS requests, through a
// CONNECT tunnel with the certificate still checked end to end, unless the host is bypassed.
#include <gtest/gtest.h>

#include <windows.h>

#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "tunnel_proxy.h"

#include <string>

namespace pv {
namespace {

constexpr wchar_t kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

void setProxy(DWORD enabled, const std::wstring& server, const std::wstring& bypass) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyEnable", REG_DWORD, &enabled, sizeof(enabled));
  RegSetKeyValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyServer", REG_SZ, server.c_str(),
                  static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
  RegSetKeyValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyOverride", REG_SZ, bypass.c_str(),
                  static_cast<DWORD>((bypass.size() + 1) * sizeof(wchar_t)));
}

class SystemProxyTunnel : public ::testing::Test {
 protected:
  void TearDown() override { setProxy(0, L"", L""); }

  // One fetch in a session of its own, which reads the proxy settings as it opens.
  HttpGetResult fetch() {
    HttpClient client(test::localClientConfig(server));
    const auto session = client.openInetSession(5000);
    std::string body;
    long status = 0;
    return client.httpGet(session.get(), server.url("/quote"), body, 1000, status);
  }

  test::LocalHttpsServer server{[](const test::RecordedRequest&) { return test::ServerReply{200, {}, "ok"}; }};
  test::TunnelProxy proxy;
  std::wstring proxyAddress = L"127.0.0.1:" + std::to_wstring(proxy.port());
};

TEST_F(SystemProxyTunnel, RequestsGoThroughTheProxyOfInternetOptions) {
  setProxy(1, proxyAddress, L"<local>");
  ASSERT_EQ(fetch(), HttpGetResult::ok);
  ASSERT_EQ(proxy.requestLines().size(), 1u);
  EXPECT_EQ(proxy.requestLines()[0], "CONNECT " + server.authority() + " HTTP/1.1");
  EXPECT_EQ(server.requests().size(), 1u);

  setProxy(1, L"http=127.0.0.1:9;https=" + proxyAddress, L"");
  ASSERT_EQ(fetch(), HttpGetResult::ok);
  EXPECT_EQ(proxy.requestLines().size(), 2u);
}

TEST_F(SystemProxyTunnel, BypassedHostsAndASwitchedOffProxyGoDirect) {
  setProxy(1, proxyAddress, L"127.0.0.*");
  ASSERT_EQ(fetch(), HttpGetResult::ok);
  setProxy(0, proxyAddress, L"");
  ASSERT_EQ(fetch(), HttpGetResult::ok);
  EXPECT_TRUE(proxy.requestLines().empty());
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace pv
