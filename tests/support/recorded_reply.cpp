/*
 * Extracts a reply body from a test file. A file that is not JSON, or lacks a response object, is
 * returned whole. A string body is returned as it is, and a bodyJson document is serialised
 * compactly. Anything else falls back to the whole file.
 */
#include "support/recorded_reply.h"

#include <nlohmann/json.hpp>

namespace pv::test {

std::string recordedReplyBody(const std::string& file) {
  // Parsing with exceptions turned off yields a discarded value instead of throwing on input that
  // is not JSON.
  const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
  if (document.is_discarded() || !document.contains("response")) return file;
  const nlohmann::json& response = document["response"];
  if (response.contains("body") && response["body"].is_string()) return response["body"].get<std::string>();
  if (response.contains("bodyJson")) return response["bodyJson"].dump();
  return file;
}

}  // namespace pv::test
