#pragma once
#include <string>

namespace pv::test {

// A Nasdaq-listed or other-listed file with `count` plain entries, named after `tag`.
std::string listedBody(bool nasdaq, int count, const std::string& tag);

}  // namespace pv::test
