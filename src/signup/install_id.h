#pragma once
#include <optional>
#include <string>

namespace pv {

// A random identifier for this installation, a version-4 UUID in lower case without braces,
// from the system's secure random source; none when that source fails.
std::optional<std::string> newInstallId();

}  // namespace pv
