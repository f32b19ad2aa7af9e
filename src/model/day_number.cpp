/*
 * Converts between calendar dates and DayNumber day counts, and reads the clock. makeDate checks
 * the parts and maps them through daysFromCivil. splitDate runs the same 400-year era arithmetic
 * backwards. formatDate and parseDate build the YYYY-MM-DD text on these two, and todayDate and
 * formatLocalTime go through the machine's local time zone.
 */
#include "model/day_number.h"

#include "model/text_utils.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pv {
namespace {

// Every fourth year is a leap year except centuries, unless the century divides by 400: 1900 is
// not a leap year, 2000 is.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The classic days-from-civil conversion, eras of 400 years (146097 days).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls last in the year. Trace for 1970-01-01: y
  // becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

DayNumber makeDate(int year, int month, int day) {
  // A day past the month's end also gives 0, such as 29 February in a common year.
  if (year < 1900 || year > 2200 || month < 1 || month > 12) return 0;
  if (day < 1 || day > daysInMonth(year, month)) return 0;
  const auto days = static_cast<DayNumber>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  return days == 0 ? 1 : days;
}

void splitDate(DayNumber date, int& year, int& month, int& day) {
  // Runs daysFromCivil backwards, starting from days since 0000-03-01. For date 1: doe 135081, yoe
  // 369, doy 307 and mp 10, which give day 2, month 1, year 1970.
  std::int64_t z = static_cast<std::int64_t>(date) + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

std::string formatDate(DayNumber date) {
  if (date == 0) return {};
  int y = 0, m = 0, d = 0;
  splitDate(date, y, m, d);
  // Outside 0..9999 the four-digit template cannot hold the year.
  if (y < 0 || y > 9999) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
  }
  // By hand: results of a million transactions print millions of dates.
  std::string text = "0000-00-00";
  // Writes digits leftwards from end until the value is used up, and the template's zeros stay as
  // padding: year 987 gives 0987.
  const auto put = [&text](size_t end, int value) {
    for (size_t i = end; value > 0; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
  };
  put(3, y);
  put(6, m);
  put(9, d);
  return text;
}

DayNumber parseDate(std::string_view raw) {
  const std::string_view text = trimView(raw);
  // Two forms are accepted: ten characters with dashes at 4 and 7, or eight leading digits with
  // the rest ignored. makeDate then rejects impossible parts, such as month 13.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const auto y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return 0;
    return makeDate(digitsValue(y), digitsValue(m), digitsValue(d));
  }
  if (text.size() >= 8 && allDigits(text.substr(0, 8)))
    return makeDate(digitsValue(text.substr(0, 4)), digitsValue(text.substr(4, 2)), digitsValue(text.substr(6, 2)));
  return 0;
}

namespace {

// localtime_s and localtime_r fill the caller's tm instead of the static buffer that localtime
// shares.
std::tm localTimeOf(std::time_t t) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

}  // namespace

std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

DayNumber todayDate() {
  const std::tm local = localTimeOf(std::time(nullptr));
  return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string formatLocalTime(std::int64_t unixSeconds, const char* format) {
  const std::tm local = localTimeOf(static_cast<std::time_t>(unixSeconds));
  char text[64];
  // strftime returns 0 when the result does not fit in 64 bytes, which gives an empty string.
  const size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace pv
