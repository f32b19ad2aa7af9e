// Which proxy a request takes under the user's Internet Options, as WinINet chooses it.
#include <gtest/gtest.h>

#include "net/system_proxy.h"

namespace pv {
namespace {

// Each case gives the proxy server and bypass strings as Internet Options store them, then a
// scheme and host, and the expected proxy, where empty means a direct connection.
TEST(SystemProxy, ChoosesTheSchemesEntryAndHonoursTheBypassList) {
  struct Case {
    const char* servers;
    const char* bypass;
    const char* scheme;
    const char* host;
    const char* proxy;
  };
  // The cases trace these rules. A bare entry serves every scheme. A scheme= entry is chosen by
  // scheme, in any case, with ';' or a space between entries. With no entry for the scheme, a bare
  // entry is used, or else none. "<local>" bypasses dotless hosts, and wildcard patterns match in
  // any case, even with a space after ';'.
  const Case cases[] = {
      {"", "", "https", "quotes.test", ""},
      {"proxy.lan:3128", "", "https", "quotes.test", "proxy.lan:3128"},
      {"http=web.lan:80;https=secure.lan:443", "", "https", "quotes.test", "secure.lan:443"},
      {"http=web.lan:80;https=secure.lan:443", "", "http", "quotes.test", "web.lan:80"},
      {"HTTPS=secure.lan:443 ftp=f.lan:21", "", "https", "quotes.test", "secure.lan:443"},
      {"ftp=f.lan:21;plain.lan:8080", "", "https", "quotes.test", "plain.lan:8080"},
      {"ftp=f.lan:21", "", "https", "quotes.test", ""},
      {"proxy.lan:3128", "<local>", "https", "intranet", ""},
      {"proxy.lan:3128", "<local>", "https", "quotes.test", "proxy.lan:3128"},
      {"proxy.lan:3128", "*.test; 10.*", "https", "Quotes.TEST", ""},
      {"proxy.lan:3128", "*.test;10.*", "https", "10.1.2.3", ""},
      {"proxy.lan:3128", "*.test;10.*", "https", "test.example", "proxy.lan:3128"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(proxyFor({c.servers, c.bypass}, c.scheme, c.host), c.proxy)
        << c.servers << " | " << c.bypass << " | " << c.scheme << "://" << c.host;
}

}  // namespace
}  // namespace pv
