#pragma once
#include <string>
#include <vector>

namespace pv::cli {

// Exit statuses of every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitServiceFailure = 2;

struct CliCommand {
  const char* name;
  const char* summary;
  const char* usage;  // printed for --help
  int (*run)(const std::vector<std::string>& args);
};

// Every subcommand, in the order --help lists them.
const std::vector<CliCommand>& cliCommands();

// Prints "pennyvale-cli: <message>" to stderr and returns kExitBadInput.
int failInput(const std::string& message);
bool wantsHelp(const std::vector<std::string>& args);

}  // namespace pv::cli
