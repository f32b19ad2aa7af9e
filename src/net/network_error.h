#pragma once
#include <string>

namespace pv {

// The user's text for a transport error code (a CURLcode).
std::string networkErrorText(int code);

}  // namespace pv
