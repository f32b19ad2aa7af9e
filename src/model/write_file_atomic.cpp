/*
 * Writes files through a temporary file and a rename, with one implementation for Windows and one
 * for POSIX, and reads files and their modification times back. writeFileAtomic creates the
 * folder, then has writeAndFlush put the whole buffer into path + '.tmp' and flush it to disk.
 * replaceFile then moves the temporary file over the target. On any failure the temporary file is
 * removed and an ioError Status names the step that failed.
 */
#include "model/write_file_atomic.h"

#include "model/path_text.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pv {
namespace fs = std::filesystem;

// The same category turns both GetLastError codes on Windows and errno values elsewhere into text.
std::string systemErrorText(int code) { return std::system_category().message(code); }

#ifdef _WIN32

namespace {

bool writeAndFlush(const fs::path& tmp, std::string_view bytes, bool& opened) {
  // Share mode 0 keeps other processes out of the temporary file while it is being written.
  HANDLE file = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  opened = file != INVALID_HANDLE_VALUE;
  if (!opened) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    // WriteFile takes a DWORD count, so large buffers are written in chunks of at most 1 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    // A write of zero bytes counts as failure, which ends the loop instead of spinning.
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  ok = ok && FlushFileBuffers(file);
  // The handle is closed even after a failed write.
  return CloseHandle(file) && ok;
}

int replaceFile(const fs::path& tmp, const fs::path& path) {
  // With MOVEFILE_WRITE_THROUGH, the call returns only once the move has been flushed to disk.
  if (MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return static_cast<int>(GetLastError());
}

}  // namespace

#else

namespace {

bool writeAndFlush(const fs::path& tmp, std::string_view bytes, bool& opened) {
  // O_TRUNC empties any .tmp file left behind before writing starts.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  opened = fd >= 0;
  if (!opened) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write cut short by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file, or a power loss could
  // leave an empty portfolios.json behind.
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

int replaceFile(const fs::path& tmp, const fs::path& path) {
  // rename replaces the target in one step within the same file system.
  if (::rename(tmp.c_str(), path.c_str()) != 0) return errno;
  // Make the rename itself durable.
  const int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace

#endif

Status writeFileAtomic(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  // Errors here are left to the write below, which fails if the folder is still missing.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  bool opened = false;
  if (!writeAndFlush(tmp, bytes, opened)) {
    fs::remove(tmp, ec);
    // Only a file that opened but could not be written or flushed gets the disk-full hint.
    if (!opened) return Status::failure(StatusKind::ioError, "Could not write " + pathText(path));
    return Status::failure(StatusKind::ioError, "Could not write " + pathText(path) + " (disk full?)");
  }
  if (const int code = replaceFile(tmp, path); code != 0) {
    fs::remove(tmp, ec);
    return Status::failure(StatusKind::ioError, "Could not replace " + pathText(path) + ": " + systemErrorText(code));
  }
  return Status::success();
}

Status readWholeFile(const fs::path& path, std::string& bytes) {
  const Status unreadable = Status::failure(StatusKind::ioError, "Could not read " + pathText(path));
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable;
  bytes.clear();
  // Room for the whole file at once spares a large file the copies of a growing buffer.
  std::error_code ec;
  const auto expected = std::filesystem::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<size_t>(expected));
  char chunk[1 << 16];
  for (;;) {
    in.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
    // The loop ends at end of file or on an error, after appending the last partial chunk. bad()
    // then tells a real read error apart from the normal end.
    if (!in) break;
  }
  return in.bad() ? unreadable : Status::success();
}

std::optional<std::int64_t> lastWriteUnixTime(const fs::path& file) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  // Converted to the system clock, which counts from the Unix epoch.
  const auto system = fs::file_time_type::clock::to_sys(written);
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
  if (seconds < 0) return std::nullopt;
  return seconds;
}

}  // namespace pv
