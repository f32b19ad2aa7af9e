#pragma once
#include <cstdint>

#include "model/quote_series.h"

namespace pv {

// The exchange's UTC offset at time t: gmtoffset when the series has no changes, else the offset
// of the last change that starts at or before t (the first change's for earlier times).
std::int32_t OffsetAt(const QuoteSeries& series, std::int64_t t);

// Time t on the exchange's clock (t plus its offset). A time at the very ends of the range keeps
// its UTC clock rather than overflow.
std::int64_t exchangeTime(const QuoteSeries& series, std::int64_t t);

// The exchange's calendar day of time t, as days since 1970-01-01.
std::int64_t exchangeDay(const QuoteSeries& series, std::int64_t t);

// The exchange's date and time of day of time t; the date saturates at the ends of its type.
struct ExchangeClock {
  std::int32_t date = 0;  // days since 1970-01-01
  int hour = 0, minute = 0;
};
ExchangeClock exchangeClock(const QuoteSeries& series, std::int64_t t);

}  // namespace pv
