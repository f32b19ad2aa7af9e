#include "symbols/directory_download.h"

#include "model/write_file_atomic.h"
#include "net/cached_download.h"
#include "net/http_client.h"
#include "symbols/directory_files.h"

namespace pv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::chrono::seconds kDirectoryMaxAge = 259200s;
constexpr std::size_t kDownloadLimit = 16u * 1024 * 1024;
constexpr long kDownloadTimeoutMs = 30000;

size_t countListedEntries(std::string_view text, std::string_view symbolColumn) {
  ListedEntries scratch;
  parseListedFile(text, symbolColumn, scratch);
  return scratch.takeSorted().size();
}

// Fetches one file without writing it: both must pass before either replaces its file. The
// caller found the pair stale, so even a younger one of them is downloaded again.
CachedDownload fetchListedFile(HttpClient& client, const std::string& path, const fs::path& file,
                               std::string_view symbolColumn, std::int64_t now) {
  CachedDownloadRequest request;
  request.url = "https://" + client.hosts().symbolsHost + path;
  request.file = file;
  request.forceDownload = true;
  request.byteLimit = kDownloadLimit;
  request.timeoutMs = kDownloadTimeoutMs;
  request.now = now;
  request.writeFile = false;
  request.accept = [symbolColumn](std::string_view body) {
    return countListedEntries(body, symbolColumn) >= kMinimumListedEntries;
  };
  return fetchCachedFile(client, request);
}

}  // namespace

bool isDirectoryStale(const fs::path& folder, std::int64_t now) {
  return !cachedFileIsFresh(folder / kNasdaqListedFileName, kDirectoryMaxAge, now) ||
         !cachedFileIsFresh(folder / kOtherListedFileName, kDirectoryMaxAge, now);
}

DirectoryDownload downloadSymbolDirectory(HttpClient& client, const fs::path& folder, std::int64_t now) {
  const fs::path nasdaqFile = folder / kNasdaqListedFileName;
  const fs::path otherFile = folder / kOtherListedFileName;
  const CachedDownload nasdaq =
      fetchListedFile(client, "/dynamic/SymDir/nasdaqlisted.txt", nasdaqFile, kNasdaqSymbolColumn, now);
  if (nasdaq.origin == DownloadOrigin::failed) return {nullptr, nasdaq.status};
  const CachedDownload other =
      fetchListedFile(client, "/dynamic/SymDir/otherlisted.txt", otherFile, kOtherSymbolColumn, now);
  if (other.origin == DownloadOrigin::failed) return {nullptr, other.status};

  // A file that cannot be written leaves the old one; the new directory is used all the same.
  DirectoryDownload result;
  for (const auto& [download, file] : {std::pair{&nasdaq, &nasdaqFile}, std::pair{&other, &otherFile}}) {
    if (const Status written = writeFileAtomic(*file, download->body); !written.ok() && result.status.ok())
      result.status = written;
  }
  result.directory = std::make_shared<const CSymbolDirectory>(nasdaq.body, other.body, now);
  return result;
}

}  // namespace pv
