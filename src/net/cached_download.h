#pragma once
#include "model/status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pv {

class HttpClient;

// One file kept from the web: served from disk while it is young enough, downloaded anew after.
struct CachedDownloadRequest {
  std::string url;
  std::filesystem::path file;
  std::chrono::seconds maxAge{0};
  std::size_t byteLimit = 0;
  long timeoutMs = 30000;
  std::int64_t now = 0;  // Unix seconds; the caller's clock, so that tests can set it
  // Looks at a downloaded body before it replaces the file: a refused body (an error page, a
  // short list) leaves the file as it was. Null accepts any non-empty body.
  std::function<bool(std::string_view body)> accept;
  // Downloads even while the file is fresh (a refresh the caller decided on).
  bool forceDownload = false;
  // False leaves writing an accepted body to the caller, for files that must change together.
  bool writeFile = true;
};

enum class DownloadOrigin { fresh, fromCache, failed };

struct CachedDownload {
  DownloadOrigin origin = DownloadOrigin::failed;
  Status status;      // why it failed; ok otherwise
  std::string body;   // the file's bytes, fresh or from the cache; empty on failure
  bool saved = true;  // false when a fresh body could not be written over the file (or was not to be)
};

// True when the file was last written at most `maxAge` before `now`. A missing file is not
// fresh, and neither is one written more than a day in the future (a clock put right since).
bool cachedFileIsFresh(const std::filesystem::path& file, std::chrono::seconds maxAge, std::int64_t now);

// Serves the file when it is fresh and readable, else downloads the URL through the client and,
// when the body is accepted, writes it over the file atomically. Runs on a worker thread.
CachedDownload fetchCachedFile(HttpClient& client, const CachedDownloadRequest& request);

}  // namespace pv
