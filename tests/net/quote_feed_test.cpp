// Both feeds and the automatic fallback end to end, against a local server standing in for
// the two quote services.
#include "net/quote_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <new>

#include "net/gzip_writer.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"

namespace pv {
namespace {

using test::LocalHttpsServer;
using test::ServerReply;

// These limits must end the 20-second stalls below kBadReplyEnds; a stall can only end through the
// client's own time-outs.
const QuoteRequestLimits kShortLimits{1000, 10000};
// A bad reply ends on its first sign, well before the ten-second limit; ThreadSanitizer copies
// the tens of megabytes of the large replies many times slower, so there only the outcome counts.
#if defined(__SANITIZE_THREAD__)
constexpr auto kBadReplyEnds = std::chrono::seconds(60);
#else
constexpr auto kBadReplyEnds = std::chrono::seconds(8);
#endif

// A server whose two feed paths answer with the replies given.
class QuoteServer {
 public:
  QuoteServer(ServerReply first, ServerReply second)
      : m_first(std::move(first)),
        m_second(std::move(second)),
        m_server([this](const test::RecordedRequest& request) {
          // rfind at position 0 is a prefix test: targets starting /batch? get the first reply,
          // /api/quotes/prices? the second, and anything else 404.
          if (request.target.rfind("/batch?", 0) == 0) return m_first;
          if (request.target.rfind("/api/quotes/prices?", 0) == 0) return m_second;
          return ServerReply{404};
        }),
        m_client(test::localClientConfig(m_server)) {}

  // The default pair holds AAPL and BRK.B, the one symbol each canned reply carries, so either
  // feed can return a quote.
  QuoteBatch fetch(QuoteFeed feed, const std::vector<std::string>& symbols = {"AAPL", "BRK.B"}) {
    return fetchQuotes(m_client, feed, symbols, kShortLimits);
  }
  std::vector<std::string> targets() const {
    std::vector<std::string> result;
    // Each recorded request gives one target, so the size of this list counts the requests the
    // fetch made.
    for (const auto& r : m_server.requests()) result.push_back(r.target);
    return result;
  }

 private:
  // The replies outlive the server: its connection threads copy them until it has joined them.
  ServerReply m_first, m_second;
  LocalHttpsServer m_server;
  // Declared after m_server, so the config built from it sees the server's port; it is also
  // destroyed before the server.
  HttpClient m_client;
};

// Replies in each feed's shape: the first is an object keyed by symbol, the second a data array
// with $-prefixed names; kFirstOnlyErrors and kSecondEmpty parse but yield no quote.
const ServerReply kFirstQuotes{200, {}, R"({"AAPL":{"Last":190.5,"PreviousClose":190}})"};
const ServerReply kSecondQuotes{200, {}, R"({"data":[{"name":"$BRK.B","price":400,"chg":-4}]})"};
const ServerReply kFirstOnlyErrors{200, {}, R"({"AAPL":{"Type":"error","Last":1}})"};
const ServerReply kSecondEmpty{200, {}, R"({"data":[]})"};
const ServerReply kForbidden{403, {}, "no"};

TEST(QuoteFeeds, RequestPathsCarryTheEncodedSymbols) {
  QuoteServer server(kFirstQuotes, kSecondQuotes);
  // The empty symbol is dropped, ^ is escaped, and the list goes out as symbols=.
  EXPECT_EQ(server.fetch(QuoteFeed::realTime1, {"AAPL", "^GSPC", ""}).status, QuoteStatus::ok);
  // The second feed puts $ before each symbol, escapes =, and uses the s= parameter.
  EXPECT_EQ(server.fetch(QuoteFeed::realTime2, {"BRK.B", "EURUSD=X"}).status, QuoteStatus::ok);
  EXPECT_EQ(server.targets(),
            (std::vector<std::string>{"/batch?symbols=AAPL,%5EGSPC", "/api/quotes/prices?s=$BRK.B,$EURUSD%3DX"}));
}

// The second feed is asked whenever the first gives no quote, whether the first sent only errors
// or failed outright. If the second fails as well, the first feed's outcome stands: "both fail"
// reports 403, and "second invalid" reports ok with no quote. A second feed that answers at all,
// even with an empty list, gives ok.
TEST(QuoteFeeds, AutomaticFallbackFollowsTheRules) {
  struct Case {
    const char* name;
    ServerReply first, second;
    QuoteStatus status;
    long httpStatus;
    const char* symbol;  // the one quote expected, or nullptr for none
    size_t requests;
  };
  const Case cases[] = {
      {"first has quotes", kFirstQuotes, kSecondQuotes, QuoteStatus::ok, 200, "AAPL", 1},
      {"first only errors", kFirstOnlyErrors, kSecondQuotes, QuoteStatus::ok, 200, "BRK.B", 2},
      {"first forbidden", kForbidden, kSecondQuotes, QuoteStatus::ok, 200, "BRK.B", 2},
      {"both empty", kFirstOnlyErrors, kSecondEmpty, QuoteStatus::ok, 200, nullptr, 2},
      {"second empty after failure", kForbidden, kSecondEmpty, QuoteStatus::ok, 200, nullptr, 2},
      {"both fail", kForbidden, ServerReply{500}, QuoteStatus::httpStatus, 403, nullptr, 2},
      {"second invalid", kFirstOnlyErrors, ServerReply{200, {}, "<html>"}, QuoteStatus::ok, 200, nullptr, 2},
  };
  // A new server per case starts each request count from zero.
  for (const Case& c : cases) {
    QuoteServer server(c.first, c.second);
    const QuoteBatch batch = server.fetch(QuoteFeed::automatic);
    EXPECT_EQ(batch.status, c.status) << c.name;
    EXPECT_EQ(batch.httpStatus, c.httpStatus) << c.name;
    EXPECT_EQ(batch.quotes.size(), c.symbol ? 1u : 0u) << c.name;
    if (c.symbol) {
      EXPECT_NE(batch.quotes.find(c.symbol), nullptr) << c.name;
    }
    EXPECT_EQ(server.targets().size(), c.requests) << c.name;
  }
}

TEST(QuoteFeeds, FirstFailingAndSecondUnreachableReportsTheFirst) {
  LocalHttpsServer server([](const test::RecordedRequest&) { return kForbidden; });
  HttpClientConfig config = test::localClientConfig(server);
  // The second host points at a closed port. Automatic mode must report the first feed's 403
  // rather than the second's connection failure, which realTime2 alone does show.
  config.hosts.quotes2Host = "127.0.0.1:" + std::to_string(test::closedPort());
  HttpClient client(config);
  const QuoteBatch batch = fetchQuotes(client, QuoteFeed::automatic, {"AAPL"}, kShortLimits);
  EXPECT_EQ(batch.status, QuoteStatus::httpStatus);
  EXPECT_EQ(batch.httpStatus, 403);
  EXPECT_EQ(fetchQuotes(client, QuoteFeed::realTime2, {"AAPL"}, kShortLimits).status, QuoteStatus::connectFailed);
}

TEST(QuoteFeeds, SingleFeedSettingsNeverFallBack) {
  QuoteServer server(kFirstOnlyErrors, kSecondQuotes);
  // realTime1 returns ok with an empty table and makes no second request, so the two fetches leave
  // exactly two requests.
  const QuoteBatch first = server.fetch(QuoteFeed::realTime1);
  EXPECT_EQ(first.status, QuoteStatus::ok);
  EXPECT_TRUE(first.quotes.empty());
  EXPECT_EQ(server.fetch(QuoteFeed::realTime2).quotes.size(), 1u);
  EXPECT_EQ(server.targets().size(), 2u);
}

TEST(QuoteFeeds, BadRepliesEndInTheirStatus) {
  struct Case {
    const char* name;
    ServerReply reply;
    QuoteStatus status;
  };
  ServerReply stall{200, {}, R"({"AAPL":{"Last":1}})"};
  stall.stallBeforeHeadMs = 20000;
  ServerReply stallInBody = stall;
  stallInBody.stallBeforeHeadMs = 0;
  stallInBody.stallAfterHeadMs = 20000;
  ServerReply endlessCookies{200, {}, R"({"AAPL":{"Last":1}})"};
  // Each header runs to about 60 bytes, so 40000 of them make over two megabytes of head.
  for (int i = 0; i < 40000; ++i)
    endlessCookies.headers.push_back("Set-Cookie: c" + std::to_string(i) + "=" + std::string(40, 'v'));
  ServerReply huge{200, {}, std::string(1 << 20, ' ')};
  huge.bodyRepeat = 70;  // 70 MiB, beyond the 64 MiB limit
  // A stall before the status line counts as a connect failure, and a stall inside the body as a
  // read failure. A redirect back to the same path ends as httpStatus. A gzip body is decoded,
  // while a gzip body of 70 MiB of zeros fails like the plain 70 MiB one.
  const Case cases[] = {
      {"truncated JSON", {200, {}, R"({"AAPL":{"Last":1)"}, QuoteStatus::invalidData},
      {"JSON of the wrong type", {200, {}, R"(["AAPL",1])"}, QuoteStatus::invalidData},
      {"HTML page", {200, {}, "<html><body>Rate limited</body></html>"}, QuoteStatus::invalidData},
      {"gzip body", {200, {"Content-Encoding: gzip"}, test::gzipStored(R"({"AAPL":{"Last":2}})")}, QuoteStatus::ok},
      {"gzip bomb", {200, {"Content-Encoding: gzip"}, test::gzipZeros(70 << 20)}, QuoteStatus::readFailed},
      {"70 MiB body", huge, QuoteStatus::readFailed},
      {"endless headers", endlessCookies, QuoteStatus::readFailed},
      {"body cut short", {200, {"Content-Length: 500"}, R"({"AAPL":{"Last":1}})"}, QuoteStatus::readFailed},
      {"stall before the reply", stall, QuoteStatus::connectFailed},
      {"stall inside the body", stallInBody, QuoteStatus::readFailed},
      {"redirect loop", {302, {"Location: /batch?symbols=AAPL"}}, QuoteStatus::httpStatus},
      {"server error", {503, {}, "busy"}, QuoteStatus::httpStatus},
  };
  for (const Case& c : cases) {
    // The 404 second reply is never fetched, since realTime1 does not fall back.
    QuoteServer server(c.reply, ServerReply{404});
    const auto start = std::chrono::steady_clock::now();
    const QuoteBatch batch = server.fetch(QuoteFeed::realTime1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBadReplyEnds) << c.name;
    EXPECT_EQ(batch.status, c.status) << c.name;
    // Quotes come back exactly when the status is ok.
    EXPECT_EQ(batch.quotes.empty(), c.status != QuoteStatus::ok) << c.name;
  }
}

TEST(QuoteFeeds, UntrustedCertificateIsAConnectFailure) {
  // The server presents the certificate from the unrelated CA, so the handshake fails before any
  // request reaches the handler, and no HTTP status is known.
  LocalHttpsServer server([](const test::RecordedRequest&) { return kFirstQuotes; }, true);
  HttpClient client(test::localClientConfig(server));
  const QuoteBatch batch = fetchQuotes(client, QuoteFeed::automatic, {"AAPL"}, kShortLimits);
  EXPECT_EQ(batch.status, QuoteStatus::connectFailed);
  EXPECT_EQ(batch.httpStatus, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST(QuoteFeeds, ExceptionInsideABatchEndsItAsInvalidData) {
  test::FakeNetwork network;
  // The fake network throws bad_alloc from inside the request, and fetchQuotes reports that as
  // invalidData with no quotes.
  network.answer = [](const HttpRequest&) -> HttpResponse { throw std::bad_alloc(); };
  HttpClient client(network.clientConfig());
  const QuoteBatch batch = fetchQuotes(client, QuoteFeed::automatic, {"AAPL"});
  EXPECT_EQ(batch.status, QuoteStatus::invalidData);
  EXPECT_TRUE(batch.quotes.empty());
}

TEST(QuoteFeeds, NoSessionIsItsOwnStatus) {
  HttpClientConfig config;
  // A factory that returns a null transport leaves the client without a session, which is reported
  // as noSession rather than as a connect failure.
  config.transportFactory = [](const TransportOptions&) { return std::unique_ptr<HttpTransport>(); };
  HttpClient client(config);
  const QuoteBatch batch = fetchQuotes(client, QuoteFeed::realTime1, {"AAPL"});
  EXPECT_EQ(batch.status, QuoteStatus::noSession);
}

}  // namespace
}  // namespace pv
