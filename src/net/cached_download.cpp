/*
 * Serves a file kept on disk while its write time is young enough, and otherwise downloads it anew
 * through the HTTP client. A downloaded body is checked and then written over the file atomically.
 * Download failures become Status values naming the host.
 */
#include "net/cached_download.h"

#include "model/write_file_atomic.h"
#include "net/http_client.h"
#include "net/url_parts.h"

#include <system_error>

namespace pv {
namespace {

namespace fs = std::filesystem;
// One day of tolerance for write times ahead of the caller's clock.
constexpr std::int64_t kFutureSlackSeconds = 86400;

Status downloadFailure(HttpGetResult result, long status, const std::string& url, std::size_t byteLimit) {
  const std::string host = splitUrl(url).host;
  switch (result) {
    case HttpGetResult::ok: return Status::success();
    case HttpGetResult::connectFailed:
      return Status::failure(StatusKind::network, "Could not connect to " + host + ".");
    case HttpGetResult::httpStatus:
      return Status::failure(StatusKind::service, host + " answered with status " + std::to_string(status) + ".");
    case HttpGetResult::readFailed:
      return Status::failure(StatusKind::network, "The download from " + host + " broke off.");
    case HttpGetResult::tooLarge:
      return Status::failure(StatusKind::service, "The file from " + host + " is larger than " +
                                                      std::to_string(byteLimit) + " bytes.");
  }
  return Status::failure(StatusKind::network, "Could not download from " + host + ".");
}

}  // namespace

bool cachedFileIsFresh(const fs::path& file, std::chrono::seconds maxAge, std::int64_t now) {
  const auto written = lastWriteUnixTime(file);
  if (!written) return false;
  // Example with maxAge 3600 and now 100000: a file written at 97000 is 3000 seconds old and
  // fresh. One written at 150000 lies within the day of slack, and its negative age passes too.
  return *written <= now + kFutureSlackSeconds && now - *written <= maxAge.count();
}

CachedDownload fetchCachedFile(HttpClient& client, const CachedDownloadRequest& request) {
  CachedDownload result;
  // An empty or unreadable cached file counts as stale and is downloaded again.
  if (!request.forceDownload && cachedFileIsFresh(request.file, request.maxAge, request.now) &&
      readWholeFile(request.file, result.body).ok() && !result.body.empty()) {
    result.origin = DownloadOrigin::fromCache;
    return result;
  }
  // A read that failed part way may have left bytes behind.
  result.body.clear();
  const auto session = client.openInetSession(request.timeoutMs);
  long status = 0;
  std::string body;
  const HttpGetResult got = client.httpGet(session.get(), request.url, body, request.byteLimit, status);
  if (got != HttpGetResult::ok) {
    result.status = downloadFailure(got, status, request.url, request.byteLimit);
    return result;
  }
  if (body.empty() || (request.accept && !request.accept(body))) {
    result.status = Status::failure(StatusKind::service,
                                    "The file from " + splitUrl(request.url).host + " is not what was expected.");
    return result;
  }
  // The body is returned and marked fresh even when the write fails or was not asked for.
  result.saved = request.writeFile && writeFileAtomic(request.file, body).ok();
  result.origin = DownloadOrigin::fresh;
  result.body = std::move(body);
  return result;
}

}  // namespace pv
