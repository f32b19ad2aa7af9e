/*
 * Collects every subcommand's descriptor into one table, built on first use, and provides the two
 * helpers that commands share: one reports bad input, the other spots a help request.
 */
#include "cli/cli_command.h"

#include <iostream>

namespace pv::cli {

CliCommand actionsCommand();
CliCommand chartCommand();
CliCommand checkCommand();
CliCommand explainCommand();
CliCommand importCommand();
CliCommand indicatorsCommand();
CliCommand normalizeCommand();
CliCommand performanceCommand();
CliCommand positionsCommand();
CliCommand quotesCommand();
CliCommand reconcileCommand();
CliCommand reportCommand();
CliCommand rowsCommand();
CliCommand sellPreviewCommand();
CliCommand symbolsCommand();

const std::vector<CliCommand>& cliCommands() {
  // A function-local static: the table and every *Command() call run once, on the first call.
  static const std::vector<CliCommand> commands = {
      actionsCommand(),
      chartCommand(),
      checkCommand(),
      explainCommand(),
      importCommand(),
      indicatorsCommand(),
      normalizeCommand(),
      performanceCommand(),
      positionsCommand(),
      quotesCommand(),
      reconcileCommand(),
      reportCommand(),
      rowsCommand(),
      sellPreviewCommand(),
      symbolsCommand(),
  };
  return commands;
}

int failInput(const std::string& message) {
  std::cerr << "pennyvale-cli: " << message << "\n";
  return kExitBadInput;
}

bool wantsHelp(const std::vector<std::string>& args) {
  // Every argument is scanned, option values included, so "--file -h" also counts as asking for
  // help.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

}  // namespace pv::cli
