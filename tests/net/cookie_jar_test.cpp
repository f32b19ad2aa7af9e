/*
 * Checks the cookie jar: storing Set-Cookie values received from a URL at a given Unix time, and
 * building the Cookie header for later requests. Storing applies the domain, path, Secure and
 * expiry rules and drops cookies that break them. snapshot lists cookies in creation order, and
 * each cookie keeps a creation counter that starts at 1. The fixture splits URLs with splitUrl and
 * uses kNow unless a time is given, so expiry is checked against fixed numbers.
 */
#include "net/cookie_jar.h"

#include <gtest/gtest.h>

#include "net/url_parts.h"

namespace pv {
namespace {

constexpr std::int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

class CookieJarTest : public ::testing::Test {
 protected:
  void set(const std::string& url, std::vector<std::string> values, std::int64_t now = kNow) {
    jar.store(splitUrl(url), values, now);
  }
  std::string header(const std::string& url, std::int64_t now = kNow) const {
    return jar.cookieHeaderFor(splitUrl(url), now);
  }
  // The snapshot is kept in a member so the returned reference stays valid until the next call.
  const Cookie& only() const {
    cookies = jar.snapshot();
    EXPECT_EQ(cookies.size(), 1u);
    return cookies.front();
  }
  CookieJar jar;
  mutable std::vector<Cookie> cookies;
};

TEST_F(CookieJarTest, DomainAttributeIsLowerCasedWithoutLeadingDots) {
  set("https://api.example.com/v1/q", {" id = 42 ; Domain=..EXAMPLE.com; HttpOnly; SameSite=Lax"});
  const Cookie& c = only();
  EXPECT_EQ(c.name, "id");
  EXPECT_EQ(c.value, "42");
  EXPECT_EQ(c.domain, "example.com");
  EXPECT_FALSE(c.hostOnly);
  EXPECT_EQ(c.path, "/v1");
  EXPECT_EQ(c.created, 1u);
  EXPECT_EQ(header("https://www.example.com/v1"), "Cookie: id=42\r\n");
}

TEST_F(CookieJarTest, CookiesBreakingTheRulesAreDropped) {
  set("https://api.example.com/",
      {"a=1; Domain=com", "b=2; Domain=other.com", "c=3; Domain=pi.example.com", "=", " ; Path=/"});
  set("http://api.example.com/", {"d=4; Secure"});
  EXPECT_TRUE(jar.snapshot().empty());
}

TEST_F(CookieJarTest, HostOnlyCookieIsNotSentToSubdomains) {
  set("https://example.com/a/b", {"h=1"});
  EXPECT_EQ(only().path, "/a");
  EXPECT_TRUE(only().hostOnly);
  EXPECT_EQ(header("https://example.com/a/c"), "Cookie: h=1\r\n");
  EXPECT_EQ(header("https://www.example.com/a/c"), "");
}

// A Path not starting with "/" is ignored in favour of the request's folder, and a "/" inside the
// query does not count.
TEST_F(CookieJarTest, DefaultPathIsTheRequestFolder) {
  const std::pair<const char*, const char*> cases[] = {{"https://h.test/", "/"},
                                                       {"https://h.test/file", "/"},
                                                       {"https://h.test/a/b/c?x=/y", "/a/b"},
                                                       {"https://h.test", "/"}};
  for (const auto& [url, path] : cases) {
    jar.clear();
    set(url, {"p=1; Path=relative"});
    EXPECT_EQ(only().path, path) << url;
  }
}

TEST_F(CookieJarTest, MaxAgeDecidesOverExpiresAndIsCappedAt400Days) {
  set("https://h.test/", {"long=1; Max-Age=99999999", "both=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Max-Age=60",
                          "dated=1; Expires=Sun, 06 Nov 2039 08:49:37 GMT", "word=1; Max-Age=soon"});
  const std::vector<Cookie> all = jar.snapshot();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].expires, kNow + 34560000);
  EXPECT_EQ(all[1].expires, kNow + 60);
  EXPECT_EQ(all[2].expires, 2204182177);
  EXPECT_EQ(all[3].expires, 0);
}

TEST_F(CookieJarTest, RemovalErasesOnlyTheSameCookie) {
  set("https://h.test/x/", {"a=1", "a=1; Path=/", "b=2", "c=3"});
  set("https://h.test/x/", {"a=gone; Max-Age=0", "b=; Expires=Thu, 01 Jan 1970 00:00:00 GMT", "c=old; Max-Age=-5"});
  cookies = jar.snapshot();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].path, "/");
  set("https://h.test/", {"new=1; Max-Age=0"});
  EXPECT_EQ(jar.snapshot().size(), 1u);
}

TEST_F(CookieJarTest, ReplacingKeepsCreationOrder) {
  set("https://h.test/", {"a=1", "b=2"});
  set("https://h.test/", {"a=3; Secure"});
  cookies = jar.snapshot();
  ASSERT_EQ(cookies.size(), 2u);
  EXPECT_EQ(cookies[0].value, "3");
  EXPECT_TRUE(cookies[0].secure);
  EXPECT_EQ(cookies[0].created, 1u);
  EXPECT_EQ(header("https://h.test/"), "Cookie: a=3; b=2\r\n");
  EXPECT_EQ(header("http://h.test/"), "Cookie: b=2\r\n");
}

TEST_F(CookieJarTest, BareWordIsSentAlone) {
  set("https://h.test/", {"consent", "k=v"});
  EXPECT_EQ(header("https://h.test/"), "Cookie: consent; k=v\r\n");
}

TEST_F(CookieJarTest, LongerPathsComeFirstAndPathsMatchWholeSegments) {
  set("https://h.test/", {"root=1; Path=/", "api=2; Path=/api/", "exact=3; Path=/api"});
  EXPECT_EQ(header("https://h.test/api/quotes"), "Cookie: api=2; exact=3; root=1\r\n");
  EXPECT_EQ(header("https://h.test/apix"), "Cookie: root=1\r\n");
  EXPECT_EQ(header("https://h.test/api"), "Cookie: exact=3; root=1\r\n");
}

TEST_F(CookieJarTest, ExpiredCookiesAreNotSent) {
  set("https://h.test/", {"short=1; Max-Age=10"});
  // A cookie expires at exactly kNow + 10, so it is not sent at that second.
  EXPECT_EQ(header("https://h.test/", kNow + 9), "Cookie: short=1\r\n");
  EXPECT_EQ(header("https://h.test/", kNow + 10), "");
}

// Makes cookies c0 to c2999. The three with i % 1000 == 7 (c7, c1007, c2007) live 5 s.
std::vector<std::string> threeThousandCookiesThreeShortLived() {
  std::vector<std::string> values;
  for (int i = 0; i < 3000; ++i)
    values.push_back(std::string(1, 'c').append(std::to_string(i)).append(i % 1000 == 7 ? "=1; Max-Age=5" : "=1"));
  return values;
}

// At kNow + 5 the three short-lived cookies have expired and are purged before "late" is added:
// 3000 − 3 + 1 = 2998.
TEST_F(CookieJarTest, FullJarPurgesExpiredCookiesFirst) {
  set("https://h.test/", threeThousandCookiesThreeShortLived());
  ASSERT_EQ(jar.snapshot().size(), 3000u);
  set("https://h.test/", {"late=1"}, kNow + 5);
  cookies = jar.snapshot();
  EXPECT_EQ(cookies.size(), 2998u);
  EXPECT_EQ(cookies.front().name, "c0");
  EXPECT_EQ(cookies.back().name, "late");
}

// At kNow + 1 nothing has expired, so the oldest, c0, is dropped. "late" takes creation number
// 3001.
TEST_F(CookieJarTest, FullJarWithoutExpiredCookiesDropsTheOldest) {
  set("https://h.test/", threeThousandCookiesThreeShortLived());
  set("https://h.test/", {"late=1"}, kNow + 1);
  cookies = jar.snapshot();
  ASSERT_EQ(cookies.size(), 3000u);
  EXPECT_EQ(cookies.front().name, "c1");
  EXPECT_EQ(cookies.back().name, "late");
  EXPECT_EQ(cookies.back().created, 3001u);
}

TEST(HttpDate, AcceptsTheBrowserFormsAndRejectsNonsense) {
  // The RFC 1123, RFC 850 and asctime forms of one instant all give 784111777.
  EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_EQ(parseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);
  EXPECT_EQ(parseHttpDate("Sun Nov  6 08:49:37 1994"), 784111777);
  EXPECT_EQ(parseHttpDate("not a date"), std::nullopt);
  EXPECT_EQ(parseHttpDate(""), std::nullopt);
}

}  // namespace
}  // namespace pv
