// Requests to the lookup service over a local HTTPS server.
#include <gtest/gtest.h>

#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "symbols/symbol_lookup.h"

#include <atomic>

namespace pv {
namespace {

// The local server answers every request with the fixture's current status and body, so a test
// changes the reply by assigning either one before its request.
class SymbolLookupTest : public ::testing::Test {
 protected:
  test::LocalHttpsServer server{[this](const test::RecordedRequest&) {
    return test::ServerReply(status.load(), {"Content-Type: text/plain"}, body);
  }};
  HttpClient client{test::localClientConfig(server)};
  std::atomic<int> status{200};
  std::string body = "GE,General Electric Company\nGEHC,GE HealthCare Technologies Inc.\n";
};

TEST_F(SymbolLookupTest, SearchSendsTheQueryAndReadsTheMatches) {
  const auto session = client.openHttpSession(15000);
  // The leading blank and trailing tab are trimmed and the space is sent as %20. startsWith
  // becomes case=V1, while contains, below, becomes case=V2.
  const SymbolSearchResult starts =
      searchSymbols(client, session.get(), " general electric\t", LookupMatching::startsWith);
  EXPECT_EQ(starts.errorText, "");
  ASSERT_EQ(starts.matches.size(), 2u);
  EXPECT_EQ(starts.matches[1].symbol, "GEHC");
  // The UTF-8 bytes of é are percent-encoded one byte at a time.
  searchSymbols(client, session.get(), "Soci\xC3\xA9t\xC3\xA9", LookupMatching::contains);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/findsymbol.php?search=general%20electric&case=V1");
  EXPECT_EQ(requests[1].target, "/findsymbol.php?search=Soci%C3%A9t%C3%A9&case=V2");
}

TEST_F(SymbolLookupTest, FailuresBecomeStatusTexts) {
  status = 503;
  const auto session = client.openHttpSession(15000);
  EXPECT_EQ(searchSymbols(client, session.get(), "ge", LookupMatching::contains).errorText,
            "The symbol lookup server answered HTTP 503. Please try again later.");
  // A null session gives the text about Internet access instead of a server answer.
  EXPECT_EQ(searchSymbols(client, nullptr, "ge", LookupMatching::contains).errorText,
            "Internet access (WinHTTP) is not available.");

  HttpClientConfig config = test::localClientConfig(server);
  // Pointing lookupHost at a closed port makes the connection fail, which maps to its own text.
  config.hosts.lookupHost = "127.0.0.1:" + std::to_string(test::closedPort());
  HttpClient closed(config);
  const auto closedSession = closed.openHttpSession(15000);
  EXPECT_EQ(searchSymbols(closed, closedSession.get(), "ge", LookupMatching::contains).errorText,
            "Could not connect to the symbol lookup server.");
  // Code 28 maps to the timeout text, and a code without a text of its own gets a generic one
  // quoting the number.
  EXPECT_EQ(lookupFailureText(28), "The symbol lookup timed out. Please try again.");
  EXPECT_EQ(lookupFailureText(9999), "Symbol lookup failed (network error 9999).");
}

TEST_F(SymbolLookupTest, OnlineSuggestionsAskForContainsAndKeepTen) {
  body.clear();
  for (int i = 0; i < 15; ++i)
    body += "S" + std::string(1, static_cast<char>('A' + i)) + ",Name " + std::to_string(i) + "\n";
  // The server returns 15 rows and ten are kept. The request uses contains (case=V2) and encodes
  // the space as "+".
  const auto rows = lookupSymbolsOnline(client, "acme holdings");
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 10u);
  EXPECT_EQ(rows->front().symbol, "SA");
  EXPECT_FALSE(rows->front().isEtf);
  EXPECT_EQ(server.requests().back().target, "/findsymbol.php?search=acme+holdings&case=V2");

  status = 500;
  // A failed reply gives no value at all, not an empty list.
  EXPECT_FALSE(lookupSymbolsOnline(client, "acme holdings").has_value());
}

}  // namespace
}  // namespace pv
