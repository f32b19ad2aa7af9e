/*
 * Reads the two local listed-symbol files into a directory dated by the older file, and seeds
 * missing files from copies shipped near the program. A read is capped in size both before and
 * after it happens. A missing, unreadable or oversized file gives empty text rather than an error.
 */
#include "symbols/directory_files.h"

#include "model/write_file_atomic.h"

#include <algorithm>
#include <system_error>

namespace pv {
namespace {

namespace fs = std::filesystem;
constexpr std::uintmax_t kLocalFileLimit = 64ull * 1024 * 1024;

}  // namespace

std::string readListedFile(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  std::string bytes;
  // The size is checked before reading and again after, because the file may grow in between; a
  // file over the limit gives "", the same as a missing one.
  if (ec || size > kLocalFileLimit || !readWholeFile(file, bytes).ok() || bytes.size() > kLocalFileLimit) return {};
  return bytes;
}

std::shared_ptr<const CSymbolDirectory> loadDirectoryFiles(const fs::path& folder) {
  const fs::path nasdaq = folder / kNasdaqListedFileName;
  const fs::path other = folder / kOtherListedFileName;
  const auto nasdaqTime = lastWriteUnixTime(nasdaq);
  const auto otherTime = lastWriteUnixTime(other);
  // Taking the older time makes the directory as old as its stalest file; if either time is
  // unknown, the date is 0.
  const std::int64_t timestamp = nasdaqTime && otherTime ? std::min(*nasdaqTime, *otherTime) : 0;
  return std::make_shared<const CSymbolDirectory>(readListedFile(nasdaq), readListedFile(other), timestamp);
}

void installShippedCopies(const fs::path& dataFolder, const fs::path& programFolder) {
  for (const char* name : {kNasdaqListedFileName, kOtherListedFileName}) {
    std::error_code ec;
    const fs::path target = dataFolder / name;
    // An existing file is kept even if it is old. If the existence check itself fails, it reports
    // false and a copy is attempted.
    if (fs::exists(target, ec)) continue;
    // An installed package keeps its data apart from the executables: <prefix>/share/pennyvale.
    for (const fs::path& folder :
         {programFolder, programFolder.parent_path(), programFolder.parent_path() / "share" / "pennyvale"}) {
      const fs::path shipped = folder / name;
      if (!fs::is_regular_file(shipped, ec)) continue;
      fs::copy_file(shipped, target, fs::copy_options::skip_existing, ec);
      // The search stops at the first folder holding the file, whether or not the copy succeeded.
      break;
    }
  }
}

}  // namespace pv
