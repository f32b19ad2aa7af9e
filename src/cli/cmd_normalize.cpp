/*
 * Runs normalize: it loads the input portfolio file into a DataStore and writes the store's JSON
 * to the output path through writeFileAtomic, so the output holds only what loading kept.
 */
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "model/datastore.h"
#include "model/path_text.h"

#include <filesystem>
#include <iostream>

namespace pv::cli {
namespace {

int runNormalize(const std::vector<std::string>& raw) {
  const CliArgs args(raw, {"file", "out"}, {});
  if (!args.ok()) return failInput(args.error());
  if (!args.has("file") || !args.has("out")) return failInput("normalize needs --file IN and --out OUT");
  const auto in = pathFromText(args.value("file"));
  std::error_code ec;
  // A missing input is reported before loading; otherwise load's own failure text is prefixed with
  // the path.
  if (!std::filesystem::exists(in, ec)) return failInput(pathText(in) + ": no such file");
  DataStore store;
  const Status result = store.load(in);
  if (!result.ok()) return failInput(pathText(in) + ": " + result.text);
  // The output path is never checked against the input, so the two may be the same file.
  const Status written = writeFileAtomic(pathFromText(args.value("out")), store.toJson());
  if (!written.ok()) return failInput(written.text);
  return kExitOk;
}

}  // namespace

CliCommand normalizeCommand() {
  return {"normalize", "rewrite a portfolio file in the program's own canonical form",
          "Usage: pennyvale-cli normalize --file IN --out OUT\n\n"
          "Loads IN as the program does (dropping malformed records, renumbering ids) and writes\n"
          "it to OUT exactly as the program saves it.\n",
          runNormalize};
}

}  // namespace pv::cli
