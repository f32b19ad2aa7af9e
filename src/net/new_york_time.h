#pragma once
#include <date/date.h>

#include <chrono>
#include <optional>

namespace pv {

// The wall-clock time in New York at `now`; nothing when this machine has no rules for that
// zone. Linux reads the system's time-zone database, Windows its own zone table.
std::optional<date::local_seconds> newYorkTime(std::chrono::system_clock::time_point now);

}  // namespace pv
