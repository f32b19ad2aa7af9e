#pragma once
#include <string>

namespace pv::test {

// The header blocks the built-in user agent must send, stated once for every test that checks
// them: a compressed same-site fetch from `pageOrigin` and a compressed navigation, each with
// an optional cookie line ("Cookie: ...\r\n").
std::string expectedSameSiteFetch(const std::string& pageOrigin, const std::string& cookieLine = {});
std::string expectedNavigation(const std::string& cookieLine = {});

}  // namespace pv::test
