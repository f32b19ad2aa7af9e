// pennyvale-cli: the program's core on the command line.
#include "cli/cli_command.h"
#include "process/large_pages.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
  using namespace pv::cli;
  pv::restartWithLargePagesIfUseful(argv);
#ifdef _WIN32
  // The same bytes as on every other system, line feeds without carriage returns: scripts
  // compare them and JSON readers take them as they are.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const auto printOverview = [](std::ostream& out) {
    out << "Usage: pennyvale-cli COMMAND [OPTIONS]\n\nCommands:\n";
    size_t width = 0;
    for (const CliCommand& c : cliCommands()) width = std::max(width, std::strlen(c.name));
    for (const CliCommand& c : cliCommands())
      out << "  " << c.name << std::string(width + 2 - std::strlen(c.name), ' ') << c.summary << "\n";
    out << "\nRun 'pennyvale-cli COMMAND --help' for the options of a command, 'pennyvale-cli --version' for the version.\n";
  };
  if (argc < 2) {
    printOverview(std::cerr);
    return kExitBadInput;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printOverview(std::cout);
    return kExitOk;
  }
  if (name == "--version") {
    std::cout << "pennyvale-cli " PENNYVALE_VERSION "\n";
    return kExitOk;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const CliCommand& c : cliCommands()) {
    if (name != c.name) continue;
    if (wantsHelp(args)) {
      std::cout << c.usage;
      return kExitOk;
    }
    return c.run(args);
  }
  return failInput("unknown command '" + name + "' (try --help)");
}
