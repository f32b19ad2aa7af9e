#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

// Days since 1970-01-01 in the proleptic Gregorian calendar; 0 means "no date".
using DayNumber = std::int32_t;

// 0 when the parts are out of range; the day 1970-01-01 itself yields 1 so that 0 stays free.
DayNumber makeDate(int year, int month, int day);
void splitDate(DayNumber date, int& year, int& month, int& day);
// "YYYY-MM-DD", or "" for 0.
std::string formatDate(DayNumber date);
// Reads "YYYY-MM-DD" or a text starting with eight digits YYYYMMDD; 0 for anything else.
DayNumber parseDate(std::string_view text);
// The local calendar date of this computer.
DayNumber todayDate();
// The current time in Unix seconds.
std::int64_t unixNow();
// A Unix time in the machine's local time, formatted as strftime's `format` says.
std::string formatLocalTime(std::int64_t unixSeconds, const char* format);
int daysInMonth(int year, int month);

}  // namespace pv
