#include "process/large_pages.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's version

#if defined(__linux__) && defined(__GLIBC__)
#include <fstream>
#include <string>
#include <unistd.h>
#endif

namespace pv {

#if defined(__linux__) && defined(__GLIBC__)
namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";

bool largePagesTurnedOff() {
  const char* off = std::getenv("PENNYVALE_NO_LARGE_PAGES");
  return off && std::string(off) == "1";
}

bool largePagesOnRequestOnly() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return text.find("[madvise]") != std::string::npos;
}

}  // namespace

void restartWithLargePagesIfUseful(char** argv) {
  // Any tunables already set are the user's choice (or ours, on the second start): keep them.
  if (std::getenv(kTunables) || largePagesTurnedOff() || !largePagesOnRequestOnly()) return;
  if (setenv(kTunables, "glibc.malloc.hugetlb=1", 1) != 0) return;
  execv("/proc/self/exe", argv);
  unsetenv(kTunables);  // could not start anew: go on as we are
}
#else
void restartWithLargePagesIfUseful(char**) {}
#endif

}  // namespace pv
