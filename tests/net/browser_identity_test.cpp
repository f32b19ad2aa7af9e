/*
 * Checks the browser identity sent with web requests and the URL splitting that headers and
 * cookies use. A user-agent setting is accepted only when it looks like a browser's. The agent's
 * Chrome version then decides the client-hint header lines, each a complete line ending in CRLF.
 * URLs are split into lowercased scheme, host and origin plus the path.
 */
#include "net/browser_identity.h"

#include <gtest/gtest.h>

#include "net/url_parts.h"

namespace pv {
namespace {

// Surrounding whitespace is trimmed. A value must start with "Mozilla/" exactly, in case, and a
// 608-character value is too long. Anything refused falls back to the built-in agent.
TEST(BrowserIdentity, UserAgentSettingIsTrimmedAndMustLookLikeABrowser) {
  EXPECT_EQ(userAgentFromSetting(std::nullopt), kBuiltInUserAgent);
  EXPECT_EQ(userAgentFromSetting(" \tMozilla/5.0 Custom\t "), "Mozilla/5.0 Custom");
  EXPECT_EQ(userAgentFromSetting("curl/8.0"), kBuiltInUserAgent);
  EXPECT_EQ(userAgentFromSetting("mozilla/5.0 lower case"), kBuiltInUserAgent);
  EXPECT_EQ(userAgentFromSetting("Mozilla/" + std::string(600, 'x')), kBuiltInUserAgent);
}

// The built-in agent yields Chrome 155 brands with the Windows platform and non-mobile hints.
TEST(BrowserIdentity, BuiltInAgentGetsTheGreaseBrandListOfChrome155) {
  const ClientHints hints = clientHintsFor(kBuiltInUserAgent);
  EXPECT_EQ(hints.brands,
            "sec-ch-ua: \"Google Chrome\";v=\"155\", \"Chromium\";v=\"155\", \"Not(A:Brand\";v=\"24\"\r\n");
  EXPECT_EQ(hints.mobile, "sec-ch-ua-mobile: ?0\r\n");
  EXPECT_EQ(hints.platform, "sec-ch-ua-platform: \"Windows\"\r\n");
}

// The Edg token adds the "Microsoft Edge" brand with its version. The Chrome version still picks
// the brand order and the odd third brand, which differ from the Chrome 155 case.
TEST(BrowserIdentity, EdgeIsTheBrandAndChromeTheSeed) {
  const ClientHints hints = clientHintsFor(
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0.0.0 "
      "Safari/537.36 Edg/140.0.0.0");
  EXPECT_EQ(hints.brands,
            "sec-ch-ua: \"Chromium\";v=\"140\", \"Not=A?Brand\";v=\"24\", \"Microsoft Edge\";v=\"140\"\r\n");
}

TEST(BrowserIdentity, AgentWithoutChromeVersionHasNoHints) {
  for (const char* agent :
       {"Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0", "Mozilla/5.0 Chrome/ no digits"}) {
    const ClientHints hints = clientHintsFor(agent);
    // Without "Chrome/" followed by digits, all three hint lines are empty.
    EXPECT_EQ(hints.brands + hints.mobile + hints.platform, "") << agent;
  }
}

// The origin keeps a non-default port. The path stops at "?" or "#", a missing path becomes "/",
// and a URL without a scheme is taken as https.
TEST(UrlParts, SplitsTheWayHeadersAndCookiesNeedIt) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* origin;
    const char* path;
  };
  const Case cases[] = {
      {"https://Query1.Example.COM:8443/v8/Chart?x=1#f", "https", "query1.example.com",
       "https://query1.example.com:8443", "/v8/Chart"},
      {"HTTP://a.b/", "http", "a.b", "http://a.b", "/"},
      {"https://a.b?q=/x", "https", "a.b", "https://a.b", "/"},
      {"example.com/path/page", "https", "example.com", "https://example.com", "/path/page"},
      {"https://a.b/p#frag/x", "https", "a.b", "https://a.b", "/p"},
  };
  for (const Case& c : cases) {
    const UrlParts parts = splitUrl(c.url);
    EXPECT_EQ(parts.scheme, c.scheme) << c.url;
    EXPECT_EQ(parts.host, c.host) << c.url;
    EXPECT_EQ(parts.origin, c.origin) << c.url;
    EXPECT_EQ(parts.path, c.path) << c.url;
  }
}

// The last two labels are kept with no list of public suffixes, and a single label or ".c" is
// returned unchanged.
TEST(UrlParts, RegistrableDomainKeepsTheLastTwoLabels) {
  EXPECT_EQ(registrableDomain("a.b.c.d"), "c.d");
  EXPECT_EQ(registrableDomain("query1.finance.example.com"), "example.com");
  EXPECT_EQ(registrableDomain("b.c"), "b.c");
  EXPECT_EQ(registrableDomain("localhost"), "localhost");
  EXPECT_EQ(registrableDomain(".c"), ".c");
}

}  // namespace
}  // namespace pv
