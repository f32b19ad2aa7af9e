#pragma once
#include "symbols/symbol_directory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pv {

// The two listed-symbol files in the data folder, each kept exactly as downloaded.
inline constexpr const char* kNasdaqListedFileName = "symbols1.txt";
inline constexpr const char* kOtherListedFileName = "symbols2.txt";

// A local listed-symbol file's bytes; "" when it is missing, unreadable or above 64 MiB.
std::string readListedFile(const std::filesystem::path& file);

// The directory of the files in `folder`, dated by the older file (0 when either is missing).
std::shared_ptr<const CSymbolDirectory> loadDirectoryFiles(const std::filesystem::path& folder);

// Seeds a first run: each file the data folder lacks is copied from the program's folder, its
// parent or the package's data folder beside it (../share/pennyvale), whichever has it first.
// An existing file is never overwritten.
void installShippedCopies(const std::filesystem::path& dataFolder, const std::filesystem::path& programFolder);

}  // namespace pv
