#pragma once
#include <optional>
#include <string>

namespace pv {

// The three client-hint header lines a Chromium browser derives from its version, each with its
// CR LF; all empty when the user agent names no Chrome version.
struct ClientHints {
  std::string brands;    // "sec-ch-ua: ..."
  std::string mobile;    // "sec-ch-ua-mobile: ?0"
  std::string platform;  // "sec-ch-ua-platform: \"Windows\""
};

// The user agent and its client hints, fixed for the whole run once built.
struct BrowserIdentity {
  std::string userAgent;
  ClientHints hints;
};

inline constexpr const char* kBuiltInUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/155.0.0.0 "
    "Safari/537.36";

// The "UserAgent" setting trimmed of blanks when it begins with "Mozilla/", else the built-in one.
std::string userAgentFromSetting(const std::optional<std::string>& setting);
ClientHints clientHintsFor(const std::string& userAgent);
BrowserIdentity browserIdentityFromSetting(const std::optional<std::string>& setting);

}  // namespace pv
