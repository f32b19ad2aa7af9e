#pragma once
#include "model/status.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pv {

// Writes bytes to path + ".tmp", forces them to disk and renames the file over path, so that
// a crash leaves either the old or the new file. Creates missing folders. The error texts are
// the ones the user sees after "Your changes could not be saved:".
Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file in binary mode; an I/O failure when it cannot be opened or read.
Status readWholeFile(const std::filesystem::path& path, std::string& bytes);
// The file's last-write time in Unix seconds; none for a missing file or one from before 1970.
std::optional<std::int64_t> lastWriteUnixTime(const std::filesystem::path& file);
// The operating system's message for an error code.
std::string systemErrorText(int code);

}  // namespace pv
