#pragma once
#include <string>
#include <vector>

namespace pv::test {

struct CliOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real pennyvale-cli executable with the given arguments.
CliOutcome runCli(const std::vector<std::string>& arguments);

}  // namespace pv::test
