#pragma once
// Shared by the commands that take quotes from a lastquotes.json cache file.
#include "model/path_text.h"
#include "model/quote.h"
#include "model/write_file_atomic.h"
#include "net/quote_cache.h"

#include <filesystem>
#include <string>

namespace pv::cli {

// The network core's cache reader. The program itself starts without quotes when its cache is
// damaged; a file named on the command line must be a quotes table, or every holding would
// silently read "no quote".
inline bool readQuoteCacheFile(const std::filesystem::path& path, QuoteTable& table, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes).ok()) {
    error = pathText(path) + ": cannot be read";
    return false;
  }
  if (!readQuoteCache(bytes, table)) {
    error = pathText(path) + ": not a quote file (a JSON object of symbols and their quotes)";
    return false;
  }
  return true;
}

}  // namespace pv::cli
