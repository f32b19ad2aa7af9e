/*
 * Writes a JSON document to stdout, replacing invalid UTF-8 rather than throwing on it.
 */
#include "cli/cli_json.h"

#include <iostream>

namespace pv::cli {

void printJson(const nlohmann::json& document) {
  std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace pv::cli
