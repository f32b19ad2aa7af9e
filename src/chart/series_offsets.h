#pragma once
#include <cstdint>

#include "chart/quote_series.h"

namespace pv {

// The exchange's UTC offset at time t: gmtoffset when the series has no changes, else the offset
// of the last change that starts at or before t (the first change's for earlier times).
std::int32_t OffsetAt(const QuoteSeries& series, std::int64_t t);

// The exchange's calendar day of time t, as days since 1970-01-01.
std::int64_t exchangeDay(const QuoteSeries& series, std::int64_t t);

}  // namespace pv
