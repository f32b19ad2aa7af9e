#pragma once
// Shared by the commands that take quotes from a lastquotes.json cache file.
#include "model/path_text.h"
#include "model/quote.h"
#include "model/write_file_atomic.h"
#include "net/quote_cache.h"

#include <filesystem>
#include <string>

namespace pv::cli {

// The network core's cache reader; the CLI only insists that the file can be read at all.
inline bool readQuoteCacheFile(const std::filesystem::path& path, QuoteTable& table, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes).ok()) {
    error = pathText(path) + ": cannot be read";
    return false;
  }
  readQuoteCache(bytes, table);
  return true;
}

}  // namespace pv::cli
