#pragma once
// Shared by the commands that compute over one node of a portfolio file.
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "model/app_paths.h"
#include "model/datastore.h"
#include "model/path_text.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>

namespace pv::cli {

// Loads --file (default: the data folder's portfolios.json); on failure prints the reason and
// returns false.
inline bool loadStoreFromArgs(const CliArgs& args, DataStore& store) {
  const std::filesystem::path path = args.has("file") ? pathFromText(args.value("file")) : portfolioFilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    failInput(pathText(path) + ": no such file");
    return false;
  }
  const Status result = store.load(path);
  if (!result.ok()) failInput(pathText(path) + ": " + result.text);
  return result.ok();
}

// The node named by --node, or `fallback` when the option is absent; nullptr (with a message
// printed) when the id is malformed or names no node.
inline const Node* nodeFromArgs(const CliArgs& args, const DataStore& store, const Node* fallback) {
  if (!args.has("node")) return fallback;
  const std::string text = args.value("node");
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  const Node* node = error == std::errc() && end == text.data() + text.size() ? store.findNode(id) : nullptr;
  if (!node) failInput("no node with id '" + text + "'");
  return node;
}

}  // namespace pv::cli
