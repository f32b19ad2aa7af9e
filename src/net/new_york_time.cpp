/*
 * Gives the New York wall-clock time for a system-clock instant. Windows looks up its own zone
 * entry, converts the instant to a FILETIME and then to local calendar fields; other systems ask
 * the date library's time-zone database. Both paths return nothing, rather than throwing, when the
 * zone cannot be found or converted.
 */
#include "net/new_york_time.h"

#ifdef _WIN32
#include <windows.h>

#include <cwchar>
#else
#include <date/tz.h>

#include <exception>
#endif

namespace pv {

#ifdef _WIN32

namespace {

// FILETIME counts 100 ns steps from 1601-01-01, 11644473600 s before the Unix epoch.
constexpr long long kFileTimeEpochSeconds = 11644473600LL;
constexpr long long kFileTimeStepsPerSecond = 10000000LL;

}  // namespace

std::optional<date::local_seconds> newYorkTime(std::chrono::system_clock::time_point now) {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  bool found = false;
  // Enumerates the zone table by index until the key name matches or the enumeration stops
  // returning success; if no entry matches, `found` stays false.
  for (DWORD i = 0; !found && EnumDynamicTimeZoneInformation(i, &zone) == ERROR_SUCCESS; ++i)
    found = std::wcscmp(zone.TimeZoneKeyName, L"Eastern Standard Time") == 0;
  if (!found) return std::nullopt;
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // The Unix seconds are moved to the 1601 epoch before scaling, so Unix time 0 becomes
  // 11644473600 × 10000000 = 116444736000000000 steps.
  const auto steps = static_cast<unsigned long long>((seconds + kFileTimeEpochSeconds) * kFileTimeStepsPerSecond);
  // FILETIME stores the 64-bit count as its low 32 bits followed by its high 32 bits.
  FILETIME fileTime{static_cast<DWORD>(steps & 0xFFFFFFFFULL), static_cast<DWORD>(steps >> 32)};
  // The rules of the zone's current year; older Windows versions (and Wine) lack the call that
  // takes the dynamic form.
  TIME_ZONE_INFORMATION rules{};
  // The bias, names and transition dates of the dynamic entry are copied one by one into the
  // classic structure that the conversion below takes.
  rules.Bias = zone.Bias;
  std::wcscpy(rules.StandardName, zone.StandardName);
  rules.StandardDate = zone.StandardDate;
  rules.StandardBias = zone.StandardBias;
  std::wcscpy(rules.DaylightName, zone.DaylightName);
  rules.DaylightDate = zone.DaylightDate;
  rules.DaylightBias = zone.DaylightBias;
  SYSTEMTIME utc{}, local{};
  if (!FileTimeToSystemTime(&fileTime, &utc) || !SystemTimeToTzSpecificLocalTime(&rules, &utc, &local))
    return std::nullopt;
  // Rebuilds a local time point from the SYSTEMTIME calendar fields; its milliseconds are dropped.
  const date::local_days day{date::year{local.wYear} / date::month{local.wMonth} / date::day{local.wDay}};
  return day + std::chrono::hours{local.wHour} + std::chrono::minutes{local.wMinute} +
         std::chrono::seconds{local.wSecond};
}

#else

std::optional<date::local_seconds> newYorkTime(std::chrono::system_clock::time_point now) {
  try {
    // The instant is cut to whole seconds first; make_zoned throws when the database has no such
    // zone, and the catch turns that into nothing.
    return date::make_zoned("America/New_York", std::chrono::time_point_cast<std::chrono::seconds>(now))
        .get_local_time();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

#endif

}  // namespace pv
