/*
 * Builds a random version-4 UUID string from 16 bytes of the operating system's cryptographic
 * source: BCryptGenRandom on Windows, getrandom elsewhere.
 */
#include "signup/install_id.h"

#include <array>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
// bcrypt.h needs the types windows.h declares.
#include <windows.h>

#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace pv {
namespace {

bool fillRandom(std::array<std::uint8_t, 16>& bytes) {
#ifdef _WIN32
  // A negative NTSTATUS is failure; with no algorithm handle, the system-preferred flag selects
  // the generator.
  return BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
#else
  // A short read counts as failure, so no id is built from partly filled bytes.
  return getrandom(bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
#endif
}

}  // namespace

std::optional<std::string> newInstallId() {
  std::array<std::uint8_t, 16> bytes{};
  if (!fillRandom(bytes)) return std::nullopt;
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string id;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Dashes go before bytes 4, 6, 8 and 10, giving 8-4-4-4-12 hex digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    id += hex;
  }
  return id;
}

}  // namespace pv
