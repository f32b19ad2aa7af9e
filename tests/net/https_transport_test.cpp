// The libcurl path against a real TLS server on 127.0.0.1: what goes on the wire, and how
// redirects, limits, stalls and certificates end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/expected_profiles.h"
#include "net/gzip_writer.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/network_error.h"
#include "net/test_clients.h"
#include "net/tls_trust.h"
#include "support/temp_folder.h"

namespace pv {
namespace {

using test::LocalHttpsServer;
using test::ServerReply;

// The result, status and body of one httpGet.
struct Fetched {
  HttpGetResult result;
  long status = 0;
  std::string body;
};

// Each call opens a new session, yet a cookie set on one call reaches the next, so the cookie jar
// belongs to the client. The defaults are a 1 MiB limit and a 5 s timeout.
Fetched fetch(HttpClient& client, const std::string& url, size_t limit = 1 << 20, long timeoutMs = 5000) {
  Fetched f;
  const auto session = client.openInetSession(timeoutMs);
  f.result = client.httpGet(session.get(), url, f.body, limit, f.status);
  return f;
}

TEST(HttpsTransport, FetchProfileGoesOnTheWireByteForByte) {
  LocalHttpsServer server([](const test::RecordedRequest&) {
    return ServerReply{200, {"Set-Cookie: sid=xyz; Path=/; Secure"}, "{}"};
  });
  HttpClient client(test::localClientConfig(server));
  // The first reply sets sid, and that first request carries no cookie. The second head must match
  // the expected text whole, including its closing blank line.
  ASSERT_EQ(fetch(client, server.url("/batch?symbols=AAPL,BRK.B")).result, HttpGetResult::ok);
  ASSERT_EQ(fetch(client, server.url("/batch?symbols=MSFT")).result, HttpGetResult::ok);
  const std::string expected =
      "GET /batch?symbols=MSFT HTTP/1.1\r\nHost: " + server.authority() + "\r\nUser-Agent: " + kBuiltInUserAgent +
      "\r\n" +
      test::expectedSameSiteFetch("https://127.1.0.1:" + std::to_string(server.port()), "Cookie: sid=xyz\r\n") + "\r\n";
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].head, expected);
  EXPECT_EQ(server.requests()[0].head.find("Cookie:"), std::string::npos);
}

TEST(HttpsTransport, NavigationProfileGoesOnTheWireByteForByte) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply{200, {}, "list"}; });
  HttpClientConfig config = test::localClientConfig(server);
  // With no known hosts, the URL matches no service, so the navigation profile is sent instead of
  // the fetch profile.
  config.hosts = ServiceHosts{};  // the server is no known site now
  HttpClient client(config);
  const Fetched f = fetch(client, server.url("/dynamic/SymDir/nasdaqlisted.txt"));
  ASSERT_EQ(f.result, HttpGetResult::ok);
  EXPECT_EQ(f.body, "list");
  const std::string expected = "GET /dynamic/SymDir/nasdaqlisted.txt HTTP/1.1\r\nHost: " + server.authority() +
                               "\r\nUser-Agent: " + kBuiltInUserAgent + "\r\n" + test::expectedNavigation() + "\r\n";
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].head, expected);
}

TEST(HttpsTransport, PreparedSessionRequestLetsTheSessionAnnounceEncodings) {
  LocalHttpsServer server([](const test::RecordedRequest&) {
    return ServerReply{200, {"Content-Encoding: gzip", "Set-Cookie: B=1; Path=/"}, test::gzipStored("chart")};
  });
  HttpClient client(test::localClientConfig(server));
  const auto session = client.openHttpSession(5000);
  HttpRequest request;
  request.byteLimit = 1000;
  // The prepared request leaves Accept-Encoding to the session. The checks below require it just
  // after User-Agent and nowhere after the hint headers. The gzip body must also come back decoded
  // as "chart".
  client.prepareHttpRequest(request, server.url("/v8/finance/chart/SPY"), "");
  const HttpResponse response = session->perform(request);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "chart");
  ASSERT_EQ(response.setCookies.size(), 1u);
  const std::string head = server.requests().at(0).head;
  EXPECT_NE(head.find("User-Agent: " + std::string(kBuiltInUserAgent) +
                      "\r\nAccept-Encoding: gzip, deflate\r\n"
                      "sec-ch-ua-platform"),
            std::string::npos)
      << head;
  EXPECT_EQ(head.find("Accept-Encoding", head.find("sec-ch-ua-platform")), std::string::npos);
}

TEST(HttpsTransport, RedirectChainStopsAtTheSixthRedirect) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    // Targets look like /rN, and substr(2) reads N. Each hop redirects to N+1 and sets the cookie
    // hopN.
    const int hop = std::stoi(request.target.substr(2));
    return ServerReply{302, {"Location: /r" + std::to_string(hop + 1), "Set-Cookie: hop" + std::to_string(hop) + "=1"}};
  });
  HttpClient client(test::localClientConfig(server));
  const Fetched f = fetch(client, server.url("/r1"));
  EXPECT_EQ(f.result, HttpGetResult::httpStatus);
  EXPECT_EQ(f.status, 302);
  const auto requests = server.requests();
  // Six 302s arrive, and the sixth is the result. The last request carries the cookies of the five
  // earlier hops in order.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[5].target, "/r6");
  EXPECT_NE(requests[5].head.find("Cookie: hop1=1; hop2=1; hop3=1; hop4=1; hop5=1\r\n"), std::string::npos);
}

TEST(HttpsTransport, BodyOfExactlyTheLimitIsKeptOneByteMoreIsTooLarge) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    // The limit is inclusive: 1000 bytes under a limit of 1000 is ok. 1001 bytes gives tooLarge
    // with an empty body.
    return ServerReply{200, {}, std::string(request.target == "/exact" ? 1000 : 1001, 'x')};
  });
  HttpClient client(test::localClientConfig(server));
  const Fetched exact = fetch(client, server.url("/exact"), 1000);
  EXPECT_EQ(exact.result, HttpGetResult::ok);
  EXPECT_EQ(exact.body.size(), 1000u);
  const Fetched over = fetch(client, server.url("/over"), 1000);
  EXPECT_EQ(over.result, HttpGetResult::tooLarge);
  EXPECT_EQ(over.body, "");
}

TEST(HttpsTransport, LimitCountsDecodedBytesSoAGzipBombStops) {
  LocalHttpsServer server([](const test::RecordedRequest&) {
    // 50 MiB of zeros compress to a few hundred KB, so a 1 MiB limit can only trip if decoded
    // bytes are counted.
    return ServerReply{200, {"Content-Encoding: gzip"}, test::gzipZeros(50 << 20)};
  });
  HttpClient client(test::localClientConfig(server));
  EXPECT_EQ(fetch(client, server.url("/bomb"), 1 << 20).result, HttpGetResult::tooLarge);
}

TEST(HttpsTransport, ErrorStatusBodyIsNotRead) {
  // The 5000-byte body is far over the limit of 10. The result is still httpStatus, not tooLarge,
  // because an error body is not read.
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply{404, {}, std::string(5000, 'e')}; });
  HttpClient client(test::localClientConfig(server));
  const Fetched f = fetch(client, server.url("/missing"), 10);
  EXPECT_EQ(f.result, HttpGetResult::httpStatus);
  EXPECT_EQ(f.status, 404);
}

TEST(HttpsTransport, SilentServerTimesOutWithinTheIdleTimeout) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    ServerReply reply{200, {}, std::string(4000, 'b')};
    (request.target == "/before" ? reply.stallBeforeHeadMs : reply.stallAfterHeadMs) = 20000;
    return reply;
  });
  HttpClient client(test::localClientConfig(server));
  const auto session = client.openInetSession(700);
  HttpRequest request;
  request.byteLimit = 1 << 20;
  for (const char* target : {"/before", "/after"}) {
    request.url = server.url(target);
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = session->perform(request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(4)) << target;
    EXPECT_GE(elapsed, std::chrono::milliseconds(700)) << target;
    // Code 28 is libcurl's timeout. The outcome shows whether the head had arrived: connectFailed
    // before it, readFailed after.
    EXPECT_EQ(response.errorCode, 28) << target;
    EXPECT_EQ(networkErrorText(response.errorCode), "Connection timed out");
    EXPECT_EQ(response.outcome,
              std::string(target) == "/before" ? TransferOutcome::connectFailed : TransferOutcome::readFailed);
  }
}

TEST(HttpsTransport, TruncatedBodyFailsToRead) {
  LocalHttpsServer server([](const test::RecordedRequest&) {
    // The head announces 100 bytes, but only 5 follow before the connection closes.
    return ServerReply{200, {"Content-Length: 100"}, "short"};
  });
  HttpClient client(test::localClientConfig(server));
  EXPECT_EQ(fetch(client, server.url("/")).result, HttpGetResult::readFailed);
}

TEST(HttpsTransport, CertificateFromAnUntrustedCaIsRefused) {
  // true selects the server certificate signed by the unrelated CA. The handshake fails, so the
  // server records no request.
  LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply{200, {}, "secret"}; }, true);
  HttpClient client(test::localClientConfig(server));
  const auto session = client.openInetSession(5000);
  HttpRequest request;
  request.url = server.url("/");
  request.byteLimit = 100;
  const HttpResponse response = session->perform(request);
  EXPECT_EQ(response.outcome, TransferOutcome::connectFailed);
  EXPECT_EQ(networkErrorText(response.errorCode), "TLS/SSL negotiation failed");
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpsTransport, ExtraCertificatesAreTrustedBesideTheSystemBundle) {
  // The "system" bundle here is the unrelated CA: both chains must verify through one text.
  const TlsTrust trust =
      loadTlsTrust(test::testCertificates().caFile.string(), test::testCertificates().strangerCaFile.string());
  ASSERT_TRUE(trust.certificates);
  for (const bool stranger : {false, true}) {
    LocalHttpsServer server([](const test::RecordedRequest&) { return ServerReply{200, {}, "ok"}; }, stranger);
    HttpClientConfig config = test::localClientConfig(server);
    config.trustedCertificates = trust.certificates;
    HttpClient client(config);
    EXPECT_EQ(fetch(client, server.url("/")).result, HttpGetResult::ok) << stranger;
  }
  // A file holding no certificate yields no certificates and a non-empty problem text.
  test::TempFolder folder;
  test::writeFile(folder / "junk.pem", "not a certificate");
  EXPECT_FALSE(loadTlsTrust((folder / "junk.pem").string(), "").certificates);
  EXPECT_FALSE(loadTlsTrust((folder / "junk.pem").string(), "").problem.empty());
}

TEST(HttpsTransport, RefusedConnectionAndCancelReportTheirTexts) {
  HttpClientConfig config;
  HttpClient client(config);
  const auto session = client.openInetSession(2000);
  HttpRequest request;
  // closedPort gives a loopback port that was just released, so the connect is refused.
  request.url = "https://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
  HttpResponse response = session->perform(request);
  EXPECT_EQ(response.outcome, TransferOutcome::connectFailed);
  EXPECT_EQ(networkErrorText(response.errorCode), "Cannot connect to data server");

  LocalHttpsServer server([](const test::RecordedRequest&) {
    ServerReply reply(200, {}, "x");
    reply.stallBeforeHeadMs = 20000;
    return reply;
  });
  HttpClient local(test::localClientConfig(server));
  const auto cancelled = local.openInetSession(10000);
  // Cancelling before perform ends the request as Cancelled without waiting out the 20 s stall.
  cancelled->cancel();
  request.url = server.url("/");
  response = cancelled->perform(request);
  EXPECT_EQ(networkErrorText(response.errorCode), "Cancelled");
}

TEST(HttpsTransport, WorkerThreadsShareOneClientAndItsJar) {
  LocalHttpsServer server([](const test::RecordedRequest& request) {
    return ServerReply{200, {"Set-Cookie: c" + request.target.substr(1) + "=1; Path=/"}, "ok"};
  });
  HttpClient client(test::localClientConfig(server));
  std::vector<std::thread> workers;
  std::atomic<int> succeeded{0};
  for (int t = 0; t < 4; ++t) {
    // Each thread fetches five targets, t*10+i, which gives /0-/4, /10-/14, /20-/24 and /30-/34.
    // Each target sets its own cookie, so the shared jar must end with 20 of them.
    workers.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i)
        if (fetch(client, server.url(std::string(1, '/').append(std::to_string(t * 10 + i)))).result ==
            HttpGetResult::ok)
          ++succeeded;
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(succeeded, 20);
  EXPECT_EQ(client.cookieJar().snapshot().size(), 20u);
}

TEST(NetworkErrorText, UnknownCodesShowTheirNumber) {
  // Mapped codes give fixed texts, and an unmapped one such as 3 gives "Network error N".
  EXPECT_EQ(networkErrorText(6), "Server name could not be resolved (offline?)");
  EXPECT_EQ(networkErrorText(56), "Connection reset");
  EXPECT_EQ(networkErrorText(3), "Network error 3");
}

}  // namespace
}  // namespace pv
