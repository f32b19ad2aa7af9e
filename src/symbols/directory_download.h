#pragma once
#include "model/status.h"
#include "symbols/symbol_directory.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace pv {

class HttpClient;

// The fewest entries a downloaded listed-symbol file must give to replace the local one: less
// is a broken or cut-off file.
inline constexpr size_t kMinimumListedEntries = 1000;

// True when either file in `folder` is missing, older than three days or more than a day in
// the future, by the clock reading `now` (Unix seconds).
bool isDirectoryStale(const std::filesystem::path& folder, std::int64_t now);

struct DirectoryDownload {
  std::shared_ptr<const CSymbolDirectory> directory;  // null when the download failed
  Status status;                                      // why it failed, or why a downloaded file could not be saved
};

// Downloads both listed-symbol files from the "SymbolsHost" service. Only when each alone gives
// at least kMinimumListedEntries are both written to `folder`; the new directory is dated `now`.
// Otherwise the files stay as they were. Runs on a worker thread.
DirectoryDownload downloadSymbolDirectory(HttpClient& client, const std::filesystem::path& folder, std::int64_t now);

}  // namespace pv
