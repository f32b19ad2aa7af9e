#pragma once
#include "model/status.h"

#include <cstdint>
#include <string_view>

namespace pv {

struct IndicatorParams;

// Reads one "KEY=VALUE" of a stored parameter key into `params`: an integer parameter, an SMA or
// EMA period, or a real parameter in its stored integer form (BbMultX100=250 is 2.5). Values
// are taken as given; normalize() clamps them afterwards.
Status parseIndicatorParam(std::string_view text, IndicatorParams& params);

// Reads a comma-separated list of indicator keys ("Sma1,Bollinger,Psar") into an enabled mask.
Status parseIndicatorList(std::string_view text, std::uint64_t& enabled);

}  // namespace pv
