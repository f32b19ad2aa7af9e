/*
 * Checks the browser-like header block HttpClient builds for a URL and a referring page. The cases
 * cover the fixed profiles for a known chart host and for a navigation, client hints only over
 * HTTPS, and Sec-Fetch-Site, Origin and Referer chosen by comparing origins. They also cover how
 * prepareHttpRequest merges built headers into the caller's own.
 */
#include <gtest/gtest.h>

#include "net/expected_profiles.h"
#include "net/http_client.h"
#include "net/url_parts.h"

namespace pv {
namespace {

// The client-hints line that the HTTPS fetch blocks carry.
const std::string kHints =
    "sec-ch-ua: \"Google Chrome\";v=\"155\", \"Chromium\";v=\"155\", \"Not(A:Brand\";v=\"24\"\r\n";

class RequestHeaders : public ::testing::Test {
 protected:
  // A fresh client per test, so cookies stored in one test stay out of the others.
  HttpClient client{HttpClientConfig{}};
};

TEST_F(RequestHeaders, KnownChartHostGetsTheSameSiteFetchProfileOfItsRow) {
  // The known host gets its fixed same-site profile even with no referring page.
  EXPECT_EQ(client.buildRequestHeaders("https://query2.finance.yahoo.com/v8/finance/chart/SPY", "", true),
            test::expectedSameSiteFetch("https://finance.yahoo.com"));
}

TEST_F(RequestHeaders, UnknownHostThroughHttpGetIsANavigation) {
  // The cookie stored for the site is sent on a later request to a path under it.
  client.storeResponseCookies("https://www.nasdaqtrader.com/", {"n=1"});
  EXPECT_EQ(client.buildRequestHeaders("https://www.nasdaqtrader.com/dynamic/SymDir/nasdaqlisted.txt", "", true),
            test::expectedNavigation("Cookie: n=1\r\n"));
}

TEST_F(RequestHeaders, PlainHttpCarriesNoClientHints) {
  // Plain HTTP gets neither client hints nor Accept-Encoding, for navigations and fetches alike.
  const std::string navigation = client.buildRequestHeaders("http://example.com/", "", false);
  EXPECT_EQ(navigation.find("sec-ch-ua"), std::string::npos);
  EXPECT_EQ(navigation.find("Accept-Encoding"), std::string::npos);
  const std::string fetch = client.buildRequestHeaders("http://example.com/a", "http://example.com/", false);
  EXPECT_EQ(fetch.find("sec-ch-ua"), std::string::npos);
}

TEST_F(RequestHeaders, SameOriginPageSendsTheFullPageAsReferer) {
  // On the same origin, the full referring URL, query included, goes out as Referer, in this exact
  // header order.
  EXPECT_EQ(client.buildRequestHeaders("https://www.example.com/api/x", "https://www.example.com/app/page?id=3", false),
            "sec-ch-ua-platform: \"Windows\"\r\n" + kHints +
                "sec-ch-ua-mobile: ?0\r\n"
                "Accept: */*\r\n"
                "Sec-Fetch-Site: same-origin\r\n"
                "Sec-Fetch-Mode: cors\r\n"
                "Sec-Fetch-Dest: empty\r\n"
                "Referer: https://www.example.com/app/page?id=3\r\n"
                "Accept-Language: en-US,en;q=0.9\r\n"
                "Priority: u=1, i\r\n");
  const std::string bare = client.buildRequestHeaders("https://www.example.com/x", "https://www.example.com", false);
  // A referring origin without a path is sent with a trailing slash.
  EXPECT_NE(bare.find("Referer: https://www.example.com/\r\n"), std::string::npos);
}

TEST_F(RequestHeaders, ForeignPageIsCrossSiteWithItsOrigin) {
  const std::string block =
      client.buildRequestHeaders("https://api.example.com/q", "https://www.other.org:8443/a/b", false);
  // A page on another host adds an Origin header with its port, marks the request cross-site, and
  // cuts the Referer down to the origin.
  EXPECT_NE(block.find("Origin: https://www.other.org:8443\r\nSec-Fetch-Site: cross-site\r\n"), std::string::npos);
  EXPECT_NE(block.find("Referer: https://www.other.org:8443/\r\n"), std::string::npos);
}

TEST_F(RequestHeaders, PreparedRequestReplacesHeadersOfTheSameName) {
  HttpRequest request;
  request.headers = "accept: text/plain\r\nX-Keep: 1\r\n";
  // The caller's own headers stay first. A built header replaces one of the same name regardless
  // of case, and this host gets no Accept-Encoding.
  client.prepareHttpRequest(request, "https://query1.finance.yahoo.com/v8/x", "");
  EXPECT_EQ(request.url, "https://query1.finance.yahoo.com/v8/x");
  EXPECT_EQ(request.headers.rfind("X-Keep: 1\r\n", 0), 0u);
  EXPECT_EQ(request.headers.find("accept: text/plain"), std::string::npos);
  EXPECT_EQ(request.headers.find("Accept-Encoding"), std::string::npos);
  EXPECT_NE(request.headers.find("Accept: */*\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pv
