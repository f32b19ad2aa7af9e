/*
 * Builds the exact request header text, in wire order, that tests compare byte for byte with what
 * the client sends. There is one block for a same-site fetch and one for a top-level navigation.
 * Both share the brand hint line and end with a priority line. The caller's cookie line goes just
 * before the priority line.
 */
#include "net/expected_profiles.h"

namespace pv::test {
namespace {

const std::string kBrands =
    "sec-ch-ua: \"Google Chrome\";v=\"155\", \"Chromium\";v=\"155\", \"Not(A:Brand\";v=\"24\"\r\n";

}  // namespace

// pageOrigin is used twice: once as Origin and once, with a slash added, as Referer. cookieLine
// must end in its own CRLF, because none is added for it.
std::string expectedSameSiteFetch(const std::string& pageOrigin, const std::string& cookieLine) {
  return "sec-ch-ua-platform: \"Windows\"\r\n" + kBrands +
         "sec-ch-ua-mobile: ?0\r\n"
         "Accept: */*\r\n"
         "Origin: " +
         pageOrigin +
         "\r\n"
         "Sec-Fetch-Site: same-site\r\n"
         "Sec-Fetch-Mode: cors\r\n"
         "Sec-Fetch-Dest: empty\r\n"
         "Referer: " +
         pageOrigin +
         "/\r\n"
         "Accept-Encoding: gzip, deflate\r\n"
         "Accept-Language: en-US,en;q=0.9\r\n" +
         cookieLine + "Priority: u=1, i\r\n";
}

// The brand line leads here, while the platform hint leads the fetch block; byte-for-byte
// comparisons depend on each order.
std::string expectedNavigation(const std::string& cookieLine) {
  return kBrands +
         "sec-ch-ua-mobile: ?0\r\n"
         "sec-ch-ua-platform: \"Windows\"\r\n"
         "Upgrade-Insecure-Requests: 1\r\n"
         "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
         "application/signed-exchange;v=b3;q=0.7\r\n"
         "Sec-Fetch-Site: none\r\n"
         "Sec-Fetch-Mode: navigate\r\n"
         "Sec-Fetch-User: ?1\r\n"
         "Sec-Fetch-Dest: document\r\n"
         "Accept-Encoding: gzip, deflate\r\n"
         "Accept-Language: en-US,en;q=0.9\r\n" +
         cookieLine + "Priority: u=0, i\r\n";
}

}  // namespace pv::test
