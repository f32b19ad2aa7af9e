// A file kept from the web, over a real local HTTPS server: served from disk while young,
// downloaded anew when old, and never replaced by a failed or refused download.
#include <gtest/gtest.h>

#include "model/day_number.h"
#include "net/cached_download.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>

namespace pv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Backdates the file's modification time, which the cache compares against maxAge.
void setAge(const fs::path& file, std::chrono::seconds age) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

class CachedDownloadTest : public ::testing::Test {
 protected:
  // Each call builds a new client and request against the local server. Bodies over 64 bytes are
  // refused, and only bodies starting with "Symbol|" are accepted.
  CachedDownload fetch(std::chrono::seconds maxAge = 3600s, bool force = false, bool writeFile = true) {
    HttpClient client(test::localClientConfig(server));
    CachedDownloadRequest request;
    request.url = server.url("/list.txt");
    request.file = file;
    request.maxAge = maxAge;
    request.byteLimit = 64;
    request.timeoutMs = 5000;
    request.now = unixNow();
    request.accept = [](std::string_view body) { return body.rfind("Symbol|", 0) == 0; };
    request.forceDownload = force;
    request.writeFile = writeFile;
    return fetchCachedFile(client, request);
  }

  test::TempFolder folder;
  fs::path file = folder / "cache" / "list.txt";
  // Changed between fetches; the server's reply reads it on every request.
  std::atomic<int> status{200};
  std::string body = "Symbol|Name\nAAA|A Corp\n";
  // Members are built in declaration order, so status and body exist before the server that reads
  // them through this.
  test::LocalHttpsServer server{[this](const test::RecordedRequest&) {
    return test::ServerReply(status.load(), {"Content-Type: text/plain"}, body);
  }};
};

// A file 3599 s old is within the 3600 s maxAge and is served without a request; at 3700 s a
// second request is made.
TEST_F(CachedDownloadTest, DownloadsWhenMissingThenServesTheFileWhileYoung) {
  const CachedDownload first = fetch();
  EXPECT_EQ(first.origin, DownloadOrigin::fresh);
  EXPECT_TRUE(first.status.ok());
  EXPECT_TRUE(first.saved);
  EXPECT_EQ(first.body, body);
  EXPECT_EQ(test::readFile(file), body);

  setAge(file, 3599s);
  const CachedDownload second = fetch();
  EXPECT_EQ(second.origin, DownloadOrigin::fromCache);
  EXPECT_EQ(second.body, body);
  EXPECT_EQ(server.requests().size(), 1u);

  setAge(file, 3700s);
  body = "Symbol|Name\nBBB|B Corp\n";
  const CachedDownload third = fetch();
  EXPECT_EQ(third.origin, DownloadOrigin::fresh);
  EXPECT_EQ(test::readFile(file), body);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CachedDownloadTest, AFileFromTheFarFutureIsNotTrusted) {
  test::writeFile(file, "Symbol|Name\nOLD|Old\n");
  // A modification time two days ahead is not counted as young, so a download happens.
  fs::last_write_time(file, fs::file_time_type::clock::now() + 2 * 86400s);
  EXPECT_EQ(fetch().origin, DownloadOrigin::fresh);
  EXPECT_EQ(test::readFile(file), body);
}

// forceDownload fetches despite a young file, and writeFile false leaves the file as it was with
// saved false.
TEST_F(CachedDownloadTest, AForcedDownloadLeftToTheCallerToWrite) {
  const std::string young = "Symbol|Name\nYNG|Young\n";
  test::writeFile(file, young);
  const CachedDownload result = fetch(3600s, true, false);
  EXPECT_EQ(result.origin, DownloadOrigin::fresh);
  EXPECT_EQ(result.body, body);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(test::readFile(file), young);
}

TEST_F(CachedDownloadTest, FailuresSayWhyAndLeaveTheOldFile) {
  const std::string old = "Symbol|Name\nOLD|Old\n";
  const struct {
    const char* name;
    int status;
    std::string body;
    StatusKind kind;
    std::string text;
  } cases[] = {
      {"server error", 503, "busy", StatusKind::service, "127.0.0.1 answered with status 503."},
      {"refused body", 200, "<html>maintenance</html>", StatusKind::service,
       "The file from 127.0.0.1 is not what was expected."},
      {"empty body", 200, "", StatusKind::service, "The file from 127.0.0.1 is not what was expected."},
      {"too large", 200, "Symbol|" + std::string(100, 'x'), StatusKind::service,
       "The file from 127.0.0.1 is larger than 64 bytes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(file, old);
    // 7200 s exceeds the 3600 s maxAge, so each case really tries a download.
    setAge(file, 7200s);
    status = c.status;
    body = c.body;
    const CachedDownload result = fetch();
    EXPECT_EQ(result.origin, DownloadOrigin::failed);
    EXPECT_EQ(result.status.kind, c.kind);
    EXPECT_EQ(result.status.text, c.text);
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(test::readFile(file), old);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  }
}

// A closed port gives a network failure, and no file is created where none existed.
TEST(CachedDownload, NoServerIsANetworkFailure) {
  test::TempFolder folder;
  test::LocalHttpsServer server([](const test::RecordedRequest&) { return test::ServerReply(200); });
  HttpClient client(test::localClientConfig(server));
  CachedDownloadRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(test::closedPort()) + "/list.txt";
  request.file = folder / "list.txt";
  request.maxAge = 60s;
  request.byteLimit = 1000;
  request.timeoutMs = 5000;
  request.now = unixNow();
  const CachedDownload result = fetchCachedFile(client, request);
  EXPECT_EQ(result.origin, DownloadOrigin::failed);
  EXPECT_EQ(result.status.kind, StatusKind::network);
  EXPECT_EQ(result.status.text, "Could not connect to 127.0.0.1.");
  EXPECT_FALSE(fs::exists(request.file));
}

}  // namespace
}  // namespace pv
