#include "support/environment.h"

#include <cstdlib>

namespace pv::test {

#ifdef _WIN32
void setEnvironment(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
// An empty value removes the variable on Windows.
void clearEnvironment(const std::string& name) { _putenv_s(name.c_str(), ""); }
#else
void setEnvironment(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void clearEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }
#endif

}  // namespace pv::test
