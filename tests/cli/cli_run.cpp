#include "cli/cli_run.h"

#include "support/temp_folder.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace pv::test {
namespace {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace

CliOutcome runCli(const std::vector<std::string>& arguments) {
  TempFolder scratch;
  std::string command = shellQuoted(PENNYVALE_CLI);
  for (const std::string& a : arguments) command.append(" ").append(shellQuoted(a));
  command.append(" >").append(shellQuoted((scratch / "out").string()));
  command.append(" 2>").append(shellQuoted((scratch / "err").string()));
  const int raw = std::system(command.c_str());
  CliOutcome outcome;
#ifdef _WIN32
  outcome.status = raw;
#else
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  outcome.out = readFile(scratch / "out");
  outcome.err = readFile(scratch / "err");
  return outcome;
}

}  // namespace pv::test
