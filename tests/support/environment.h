#pragma once
#include <string>

namespace pv::test {

// Sets or removes a variable of this process's environment, which child processes inherit.
void setEnvironment(const std::string& name, const std::string& value);
void clearEnvironment(const std::string& name);

}  // namespace pv::test
