/*
 * Turns the optional "UserAgent" setting into the user agent sent with requests. It then derives
 * the three client-hint lines from the Chrome and Edge major versions in whichever user agent was
 * chosen, so the built-in fallback gets hints too. A user agent without a "Chrome/" version gets
 * empty hints.
 */
#include "net/browser_identity.h"

#include <array>
#include <optional>
#include <string_view>

namespace pv {
namespace {

// The registry buffer holds 511 characters with the terminator; longer values cannot be read.
constexpr size_t kMaxSettingLength = 510;

std::optional<std::string> digitsAfter(std::string_view text, std::string_view marker) {
  const size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  size_t end = at + marker.size();
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == at + marker.size()) return std::nullopt;
  return std::string(text.substr(at + marker.size(), end - at - marker.size()));
}

std::string brandEntry(const std::string& brand, const std::string& version) {
  return "\"" + brand + "\";v=\"" + version + "\"";
}

// Chromium's GREASE rule: the seed picks the odd characters, the version and the order.
std::string greaseBrandList(const std::string& chromeMajor, const std::string& brand, const std::string& brandVersion) {
  static constexpr std::array<const char*, 11> kCharacters = {" ", "(", ":", "-", ".", "/", ")", ";", "=", "?", "_"};
  static constexpr std::array<const char*, 3> kVersions = {"8", "99", "24"};
  static constexpr std::array<std::array<int, 3>, 6> kOrders = {
      {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  unsigned long long seed = 0;
  // Reducing modulo 66 keeps the remainders by 11, 3 and 6 equal to those of the whole number, and
  // no digit count can overflow. Example: "155" goes 1, 15, then 155 % 66 = 23, giving character
  // indexes 1 and 2, version index 2 and order 5.
  for (const char c : chromeMajor) seed = (seed * 10 + static_cast<unsigned>(c - '0')) % 66;  // 66 = lcm(11, 3, 6)
  const std::string grease = std::string("Not") + kCharacters[seed % 11] + "A" + kCharacters[(seed + 1) % 11] + "Brand";
  const std::array<std::string, 3> entries = {brandEntry(grease, kVersions[seed % 3]),
                                              brandEntry("Chromium", chromeMajor), brandEntry(brand, brandVersion)};
  std::array<std::string, 3> placed;
  // Each order row names the slot each entry goes to; order 5, {2, 1, 0}, puts the grease entry
  // last and the branded entry first.
  for (size_t i = 0; i < 3; ++i) placed[static_cast<size_t>(kOrders[seed % 6][i])] = entries[i];
  return placed[0] + ", " + placed[1] + ", " + placed[2];
}

}  // namespace

std::string userAgentFromSetting(const std::optional<std::string>& setting) {
  // Length is checked before trimming, so blanks alone can push a value over the limit.
  if (!setting || setting->size() > kMaxSettingLength) return kBuiltInUserAgent;
  std::string_view value = *setting;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.substr(0, 8) != "Mozilla/") return kBuiltInUserAgent;
  return std::string(value);
}

ClientHints clientHintsFor(const std::string& userAgent) {
  const std::optional<std::string> chromeMajor = digitsAfter(userAgent, "Chrome/");
  if (!chromeMajor) return {};
  const std::optional<std::string> edgeMajor = digitsAfter(userAgent, "Edg/");
  const std::string brand = edgeMajor ? "Microsoft Edge" : "Google Chrome";
  // The Chromium entry always carries the Chrome version; only the branded entry switches to the
  // Edge version when "Edg/" is present.
  const std::string brandVersion = edgeMajor ? *edgeMajor : *chromeMajor;
  return {"sec-ch-ua: " + greaseBrandList(*chromeMajor, brand, brandVersion) + "\r\n", "sec-ch-ua-mobile: ?0\r\n",
          "sec-ch-ua-platform: \"Windows\"\r\n"};
}

BrowserIdentity browserIdentityFromSetting(const std::optional<std::string>& setting) {
  BrowserIdentity identity;
  identity.userAgent = userAgentFromSetting(setting);
  identity.hints = clientHintsFor(identity.userAgent);
  return identity;
}

}  // namespace pv
