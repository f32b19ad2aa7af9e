/*
 * Tests where the service hosts and the HTTP client config come from. Defaults are overridden by
 * the settings store and then by PENNYVALE_SERVICES, a comma-separated list of Name=host pairs.
 * The tests also check which host strings count as valid, how KnownSites maps a request host to a
 * row, and how the maker site is named. Each test that sets an environment variable clears it
 * straight after loading, so later tests see the defaults.
 */
#include "support/environment.h"
#include "net/service_hosts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "model/app_settings.h"
#include "model/settings_store.h"
#include "net/http_client.h"
#include "net/known_sites.h"

namespace pv {
namespace {

// Traced: "Quotes.Example.org" from the settings comes back lower-cased. "bad/path" and the empty
// SymbolsHost are rejected, so those keep their defaults. Unknown is ignored, and spaces around
// names and values are trimmed. SubscribeHost is set in both places, and the environment's value
// wins.
TEST(ServiceHosts, SettingsThenEnvironmentOverrideTheDefaults) {
  MemorySettingsStore settings;
  settings.writeText(kServicesSection, "Quotes1Host", "Quotes.Example.org");
  settings.writeText(kServicesSection, "ChartPage", "bad/path");
  settings.writeText(kServicesSection, "SubscribeHost", "news.example.org");
  test::setEnvironment("PENNYVALE_SERVICES",
           " Quotes2Host = 127.0.0.1:8443 ,SymbolsHost=,Unknown=x.y,MakerSite=maker.test,SubscribeHost=127.0.0.1:9");
  const ServiceHosts hosts = loadServiceHosts(settings);
  test::clearEnvironment("PENNYVALE_SERVICES");
  EXPECT_EQ(hosts.quotes1Host, "quotes.example.org");
  EXPECT_EQ(hosts.quotes2Host, "127.0.0.1:8443");
  // A default-constructed ServiceHosts gives the value that a rejected entry falls back to.
  EXPECT_EQ(hosts.chartPage, ServiceHosts().chartPage);
  EXPECT_EQ(hosts.symbolsHost, ServiceHosts().symbolsHost);
  EXPECT_EQ(hosts.makerSite, "maker.test");
  EXPECT_EQ(hosts.subscribeHost, "127.0.0.1:9");
  // makerSiteAddress wraps the bare host as an https URL with a trailing slash.
  EXPECT_EQ(makerSiteAddress(hosts), "https://maker.test/");
}

TEST(ServiceHosts, OnlyHostNamesWithAnOptionalPortAreAccepted) {
  for (const char* good : {"example.com", "127.0.0.1:8443", "a-b.c:1", "x:65535"})
    EXPECT_TRUE(isValidServiceHost(good)) << good;
  // Each bad case shows one rule: a host is required, the port is 1 to 65535, and there may be no
  // path, user, query, space or second colon.
  for (const char* bad : {"", ":443", "a.b:", "a.b:0", "a.b:65536", "a.b/x", "user@a.b", "a.b?x", "a b", "a.b:80:1"})
    EXPECT_FALSE(isValidServiceHost(bad)) << bad;
}

TEST(KnownSites, MatchHostsWithoutTheirPortAndFirstRowWins) {
  ServiceHosts hosts;
  hosts.quotes1Host = "127.0.0.1:9001";
  hosts.quotes2Host = "127.0.0.1:9002";
  hosts.chartHost1 = "query1.finance.yahoo.com";
  const KnownSites sites(hosts);
  ASSERT_NE(sites.find("127.0.0.1"), nullptr);
  EXPECT_EQ(sites.find("127.0.0.1")->pageUrl, "https://" + hosts.quotes1Page + "/");
  ASSERT_NE(sites.find("query2.finance.yahoo.com"), nullptr);
  EXPECT_EQ(sites.find("query2.finance.yahoo.com")->pageUrl, "https://finance.yahoo.com/");
  // Matching is case-sensitive, and the page host finance.yahoo.com is not itself a row.
  EXPECT_EQ(sites.find("QUERY1.finance.yahoo.com"), nullptr);
  EXPECT_EQ(sites.find("finance.yahoo.com"), nullptr);
}

// The user agent is trimmed, and the brand hints take version 140 from its Chrome token. A CA
// bundle path that does not exist leaves no trusted certificates and names the path in
// config.problem instead of failing.
TEST(HttpClientConfig, ComesFromTheSettingsAndTheEnvironment) {
  MemorySettingsStore settings;
  settings.writeText(kSettingsSection, "UserAgent", "  Mozilla/5.0 Test Chrome/140.0.1 ");
  settings.writeText(kServicesSection, "ChartHost1", "127.0.0.1:9443");
  test::setEnvironment("PENNYVALE_CA_BUNDLE", "/no/such/bundle.pem");
  const HttpClientConfig config = httpClientConfigFrom(settings);
  test::clearEnvironment("PENNYVALE_CA_BUNDLE");
  EXPECT_EQ(config.identity.userAgent, "Mozilla/5.0 Test Chrome/140.0.1");
  EXPECT_NE(config.identity.hints.brands.find("\"Chromium\";v=\"140\""), std::string::npos);
  EXPECT_EQ(config.hosts.chartHost1, "127.0.0.1:9443");
  EXPECT_EQ(config.trustedCertificates, nullptr);
  EXPECT_NE(config.problem.find("/no/such/bundle.pem"), std::string::npos);
}

TEST(ServiceHosts, MenusNameTheMakerSiteByItsHost) {
  const struct {
    const char* site;
    const char* name;
  } cases[] = {
      {"https://www.brindlecote.com/", "Brindlecote.com"},
      {"https://maker.test:8443/pennyvale/", "Maker.test"},
      {"research.example.org", "Research.example.org"},
  };
  for (const auto& c : cases) EXPECT_EQ(makerSiteName(c.site), c.name) << c.site;
}

}  // namespace
}  // namespace pv
