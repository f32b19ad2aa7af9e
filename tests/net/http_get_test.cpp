// The redirect, cookie and limit rules of httpGet, over a scripted transport.
#include <gtest/gtest.h>

#include "net/http_client.h"
#include "net/test_clients.h"

namespace pv {
namespace {

// The transport outcome is always ok here, so each test checks only how httpGet treats the status
// and the Location.
HttpResponse reply(long status, std::string body = {}, std::string location = {}) {
  HttpResponse response;
  response.outcome = TransferOutcome::ok;
  response.status = status;
  response.body = std::move(body);
  response.location = std::move(location);
  return response;
}

class HttpGetTest : public ::testing::Test {
 protected:
  // Each call builds a fresh client and session over the shared FakeNetwork with a byte limit of
  // 100. Within one test, requests keep piling up in network.requests until they are cleared.
  HttpGetResult get(const std::string& url) {
    HttpClient client(network.clientConfig());
    const auto session = client.openInetSession(5000);
    return client.httpGet(session.get(), url, body, 100, status);
  }
  test::FakeNetwork network;
  // These start with values httpGet must overwrite, so tests can see it clear the body and set the
  // status.
  std::string body = "stale";
  long status = -1;
};

TEST_F(HttpGetTest, FollowsFiveRedirectsAndStopsAtTheSixth) {
  network.answer = [](const HttpRequest& request) {
    // The hop number is the URL's last character, so only single-digit hops work; hop7 is the one
    // that answers 200.
    const int hop = request.url.back() - '0';
    return reply(hop == 7 ? 200 : 302, "done", "/hop" + std::to_string(hop + 1));
  };
  // Starting at hop1, five redirects are followed and hop6's 302 is not. Its status becomes the
  // result, and the body is emptied.
  EXPECT_EQ(get("https://h.test/hop1"), HttpGetResult::httpStatus);
  EXPECT_EQ(status, 302);
  EXPECT_EQ(body, "");
  ASSERT_EQ(network.requests.size(), 6u);
  EXPECT_EQ(network.requests.back().url, "https://h.test/hop6");

  network.requests.clear();
  // From hop2, five redirects reach hop7's 200, so a chain of exactly the limit succeeds.
  EXPECT_EQ(get("https://h.test/hop2"), HttpGetResult::ok);
  EXPECT_EQ(body, "done");
  EXPECT_EQ(network.requests.size(), 6u);
}

TEST_F(HttpGetTest, LocationIsResolvedAgainstTheAnsweringUrl) {
  network.answer = [](const HttpRequest& request) {
    // The relative c/d?e=f replaces segment b and the old query, giving /a/c/d?e=f. The absolute
    // URL with a port is used as it is.
    if (request.url == "https://h.test/a/b?q=1") return reply(301, {}, "c/d?e=f");
    if (request.url == "https://h.test/a/c/d?e=f") return reply(307, {}, "https://other.test:8443/x");
    return reply(200, "end");
  };
  EXPECT_EQ(get("https://h.test/a/b?q=1"), HttpGetResult::ok);
  ASSERT_EQ(network.requests.size(), 3u);
  EXPECT_EQ(network.requests[2].url, "https://other.test:8443/x");
}

TEST_F(HttpGetTest, RedirectWithoutLocationIsTheFinalStatus) {
  network.answer = [](const HttpRequest&) { return reply(303); };
  EXPECT_EQ(get("https://h.test/"), HttpGetResult::httpStatus);
  EXPECT_EQ(status, 303);
  EXPECT_EQ(network.requests.size(), 1u);
}

TEST_F(HttpGetTest, CookiesOfEveryHopAreStoredAndSentOnTheNext) {
  network.answer = [](const HttpRequest& request) {
    // Both hops set a cookie. The first request carries none, and the second carries hop=1 from
    // the redirect reply.
    HttpResponse response = reply(request.url.ends_with("/start") ? 302 : 200, "x", "/next");
    response.setCookies = {"hop=" + std::string(request.url.ends_with("/start") ? "1" : "2")};
    return response;
  };
  EXPECT_EQ(get("https://h.test/start"), HttpGetResult::ok);
  ASSERT_EQ(network.requests.size(), 2u);
  EXPECT_EQ(network.requests[0].headers.find("Cookie:"), std::string::npos);
  EXPECT_NE(network.requests[1].headers.find("Cookie: hop=1\r\n"), std::string::npos);
}

TEST_F(HttpGetTest, TransportOutcomesMapToResults) {
  struct Case {
    TransferOutcome outcome;
    long status;
    HttpGetResult expected;
  };
  // Only an ok outcome with status 200 would succeed. A non-200 status gives httpStatus even when
  // the read failed, and an ok outcome with status 0 also gives httpStatus. In every case the
  // status passes through and the body is emptied.
  const Case cases[] = {
      {TransferOutcome::connectFailed, 0, HttpGetResult::connectFailed},
      {TransferOutcome::ok, 0, HttpGetResult::httpStatus},
      {TransferOutcome::readFailed, 200, HttpGetResult::readFailed},
      {TransferOutcome::tooLarge, 200, HttpGetResult::tooLarge},
      {TransferOutcome::readFailed, 404, HttpGetResult::httpStatus},
      {TransferOutcome::ok, 500, HttpGetResult::httpStatus},
  };
  for (const Case& c : cases) {
    // c is captured by reference; the lambda is only called by the get in the same iteration.
    network.answer = [&](const HttpRequest&) {
      HttpResponse response = reply(c.status, "partial");
      response.outcome = c.outcome;
      return response;
    };
    EXPECT_EQ(get("https://h.test/"), c.expected) << static_cast<int>(c.outcome) << " " << c.status;
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(body, "");
  }
}

TEST_F(HttpGetTest, EveryHopCarriesTheLimitAndBrowserHeaders) {
  network.answer = [](const HttpRequest&) { return reply(200, "ok"); };
  // A host the client knows gets an Origin header naming another site. Every hop carries the
  // caller's limit and bodyOnlyOn200.
  EXPECT_EQ(get("https://ql.stocktwits.com/batch?symbols=A"), HttpGetResult::ok);
  ASSERT_EQ(network.requests.size(), 1u);
  EXPECT_EQ(network.requests[0].byteLimit, 100u);
  EXPECT_TRUE(network.requests[0].bodyOnlyOn200);
  EXPECT_NE(network.requests[0].headers.find("Origin: https://stocktwits.com\r\n"), std::string::npos);
}

TEST(HttpGetWithoutSession, FailsToConnect) {
  HttpClient client{HttpClientConfig{}};
  std::string body = "x";
  long status = 7;
  // A null session gives connectFailed and still resets body and status to empty and 0.
  EXPECT_EQ(client.httpGet(nullptr, "https://h.test/", body, 10, status), HttpGetResult::connectFailed);
  EXPECT_EQ(body, "");
  EXPECT_EQ(status, 0);
}

TEST(HttpGetWithoutSession, FactoryWithoutTransportOpensNoSession) {
  HttpClientConfig config;
  // A factory that returns no transport makes openInetSession return null.
  config.transportFactory = [](const TransportOptions&) { return std::unique_ptr<HttpTransport>(); };
  EXPECT_EQ(HttpClient(config).openInetSession(5000), nullptr);
}

}  // namespace
}  // namespace pv
