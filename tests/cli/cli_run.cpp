#include "cli/cli_run.h"

#include "support/temp_folder.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace pv::test {
namespace {

#ifdef _WIN32
// cmd.exe: double quotes around each word; the test arguments hold none of their own.
std::string shellQuoted(const std::string& text) { return "\"" + text + "\""; }
#else
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}
#endif

}  // namespace

CliOutcome runCli(const std::vector<std::string>& arguments) {
  TempFolder scratch;
  std::string command = shellQuoted(PENNYVALE_CLI);
  for (const std::string& a : arguments) command.append(" ").append(shellQuoted(a));
  command.append(" >").append(shellQuoted((scratch / "out").string()));
  command.append(" 2>").append(shellQuoted((scratch / "err").string()));
#ifdef _WIN32
  // cmd.exe drops the first and the last quote of a line that starts with one.
  command = "\"" + command + "\"";
#endif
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
