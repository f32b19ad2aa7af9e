// The download of both listed-symbol files over a local HTTPS server, and the refresh that
// runs it on a worker when the files are stale.
#include <gtest/gtest.h>

#include "listed_bodies.h"
#include "model/queued_ui_dispatcher.h"
#include "model/write_file_atomic.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "support/temp_folder.h"
#include "symbols/directory_download.h"
#include "symbols/directory_files.h"
#include "symbols/directory_refresh.h"
#include "symbols/symbol_directory_state.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fixed current time in Unix seconds, passed instead of a clock so file ages can be set exactly.
constexpr std::int64_t kNow = 1'800'000'000;

// Converts through system_clock because file_time_type keeps its own clock.
void setWriteTime(const fs::path& file, std::int64_t unixSeconds) {
  const auto system = std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(system));
}

// The directory is stale when either file is missing, more than 259200 seconds old, or dated more
// than a day ahead. For example, an age of -86400 puts the write time at kNow + 86400, which is
// still fresh, while -86401 on the other file is stale.
TEST(DirectoryStaleness, ThreeDaysAndADayInTheFuture) {
  test::TempFolder folder;
  const fs::path nasdaq = folder / kNasdaqListedFileName;
  const fs::path other = folder / kOtherListedFileName;
  EXPECT_TRUE(isDirectoryStale(folder.path(), kNow));  // no files
  test::writeFile(nasdaq, "x");
  test::writeFile(other, "x");
  const struct {
    std::int64_t nasdaqAge, otherAge;
    bool stale;
  } cases[] = {
      {0, 0, false},       {259200, 100, false},  // three days exactly
      {100, 259201, true},                        // three days and a second
      {259201, 0, true},   {-86400, 0, false},    // a day in the future
      {0, -86401, true},                          // more than that
  };
  for (const auto& c : cases) {
    setWriteTime(nasdaq, kNow - c.nasdaqAge);
    setWriteTime(other, kNow - c.otherAge);
    EXPECT_EQ(isDirectoryStale(folder.path(), kNow), c.stale) << c.nasdaqAge << " " << c.otherAge;
  }
  // With one file removed the directory is stale even though the remaining file is fresh.
  fs::remove(other);
  setWriteTime(nasdaq, kNow);
  EXPECT_TRUE(isDirectoryStale(folder.path(), kNow));
}

class DirectoryDownloadTest : public ::testing::Test {
 protected:
  // Builds a new client for each call, pointed at the local server, and downloads into the fixture
  // folder with kNow as the timestamp.
  DirectoryDownload download() {
    HttpClient client(test::localClientConfig(server));
    return downloadSymbolDirectory(client, folder.path(), kNow);
  }
  void writeOldFiles() {
    test::writeFile(folder / kNasdaqListedFileName, oldNasdaq);
    test::writeFile(folder / kOtherListedFileName, oldOther);
  }
  void expectOldFiles() {
    EXPECT_EQ(test::readFile(folder / kNasdaqListedFileName), oldNasdaq);
    EXPECT_EQ(test::readFile(folder / kOtherListedFileName), oldOther);
  }

  test::TempFolder folder;
  const std::string oldNasdaq = test::listedBody(true, 3, "Old");
  const std::string oldOther = test::listedBody(false, 3, "Old");
  std::string nasdaqBody = test::listedBody(true, 1000, "New");
  std::string otherBody = test::listedBody(false, 1000, "New");
  // Atomic because the server's handler reads them on its own thread while tests change them.
  std::atomic<int> nasdaqStatus{200};
  std::atomic<int> nasdaqStallMs{0};
  // Unknown targets get 404, so a request for the wrong path fails the download.
  test::LocalHttpsServer server{[this](const test::RecordedRequest& request) {
    if (request.target == "/dynamic/SymDir/nasdaqlisted.txt") {
      test::ServerReply reply(nasdaqStatus.load(), {}, nasdaqBody);
      reply.stallBeforeHeadMs = nasdaqStallMs.load();
      return reply;
    }
    if (request.target == "/dynamic/SymDir/otherlisted.txt") return test::ServerReply(200, {}, otherBody);
    return test::ServerReply(404);
  }};
};

// 1000 rows per file give 2000 symbols. The directory takes the passed time as its timestamp, and
// both files on disk hold the new bodies.
TEST_F(DirectoryDownloadTest, BothFilesReplacedTogether) {
  writeOldFiles();
  const DirectoryDownload result = download();
  ASSERT_NE(result.directory, nullptr) << result.status.text;
  EXPECT_TRUE(result.status.ok());
  EXPECT_EQ(result.directory->size(), 2000u);
  EXPECT_EQ(result.directory->timestamp(), kNow);
  EXPECT_EQ(result.directory->lookupCompanyName("NAAA"), "New NAAA Inc.");
  EXPECT_EQ(test::readFile(folder / kNasdaqListedFileName), nasdaqBody);
  EXPECT_EQ(test::readFile(folder / kOtherListedFileName), otherBody);
}

// A 999-row file or a 503 fails the whole download, and both old files remain. The request count
// shows that a short second file is found only after both files were fetched.
TEST_F(DirectoryDownloadTest, AShortOrFailedFileChangesNothing) {
  const struct {
    int nasdaqCount, otherCount, nasdaqStatus;
    size_t requests;
  } cases[] = {
      {999, 1000, 200, 1},  // the first file is refused before the second is asked for
      {1000, 999, 200, 2},
      {1000, 1000, 503, 1},
  };
  for (const auto& c : cases) {
    writeOldFiles();
    nasdaqBody = test::listedBody(true, c.nasdaqCount, "New");
    otherBody = test::listedBody(false, c.otherCount, "New");
    nasdaqStatus = c.nasdaqStatus;
    const size_t before = server.requests().size();
    const DirectoryDownload result = download();
    EXPECT_EQ(result.directory, nullptr);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(server.requests().size() - before, c.requests);
    expectOldFiles();
  }
}

// A regular file stands where the data folder should be, so saving fails. The downloaded directory
// is still returned with a failing status, and the blocking file is left untouched.
TEST_F(DirectoryDownloadTest, AFileThatCannotBeWrittenStillGivesTheDirectory) {
  test::TempFolder other;
  const fs::path blocked = other / "blocked";
  test::writeFile(blocked, "a file where the data folder should be");
  HttpClient client(test::localClientConfig(server));
  const DirectoryDownload result = downloadSymbolDirectory(client, blocked, kNow);
  ASSERT_NE(result.directory, nullptr);
  EXPECT_FALSE(result.status.ok());
  EXPECT_EQ(test::readFile(blocked), "a file where the data folder should be");
}

// The clock reads the atomic now, so tests move time without sleeping. The UI dispatcher holds
// posted callbacks until runPending, and onPublished counts publishes.
class DirectoryRefreshTest : public DirectoryDownloadTest {
 protected:
  SymbolDirectoryRefresher refresher() {
    SymbolDirectoryRefresher::Setup setup;
    setup.holder = &holder;
    setup.dataFolder = folder.path();
    setup.client = std::make_shared<HttpClient>(test::localClientConfig(server));
    setup.clock = [this] { return now.load(); };
    setup.work = &work;
    setup.ui = ui;
    setup.receiver = token;
    setup.onPublished = [this] { ++published; };
    return SymbolDirectoryRefresher(std::move(setup));
  }
  // Waits up to about ten seconds for loading to end, then for the background work to go idle. It
  // then runs the queued UI callbacks so their effects show on this thread.
  void waitForTheWorker() {
    for (int i = 0; i < 1000 && holder.loading(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(work.waitUntilIdle(10s));
    ui->runPending();
  }

  SymbolDirectoryHolder holder;
  BackgroundWork work;
  std::shared_ptr<QueuedUiDispatcher> ui = std::make_shared<QueuedUiDispatcher>();
  ReceiverToken token = makeReceiverToken();
  std::atomic<std::int64_t> now{kNow};
  int published = 0;
};

// The first file is one second past three days old, so start begins a download. After the wait one
// publish has been counted, and the holder has the downloaded 2000 symbols with timestamp kNow.
TEST_F(DirectoryRefreshTest, StartPublishesTheLocalFilesThenTheDownload) {
  writeOldFiles();
  setWriteTime(folder / kNasdaqListedFileName, kNow - 259201);
  setWriteTime(folder / kOtherListedFileName, kNow);
  auto service = refresher();
  service.start(folder / "no-program-folder");
  waitForTheWorker();
  EXPECT_EQ(published, 1);
  EXPECT_EQ(holder.get()->size(), 2000u);
  EXPECT_EQ(holder.get()->timestamp(), kNow);
  EXPECT_FALSE(holder.loading());

  // Fresh files now: the hourly check asks for nothing, until three days have passed.
  const auto written = lastWriteUnixTime(folder / kNasdaqListedFileName);
  ASSERT_TRUE(written.has_value());
  now = *written + 60;
  const size_t requests = server.requests().size();
  EXPECT_FALSE(service.refreshIfStale());
  EXPECT_EQ(server.requests().size(), requests);
  now = *written + 259201;
  EXPECT_TRUE(service.refreshIfStale());
  waitForTheWorker();
  EXPECT_EQ(published, 2);
}

// Both files are within three days, so the holder is filled and not loading as soon as start
// returns. It holds the 6 old rows, takes the older write time, kNow - 20, as its timestamp, and
// no request is made.
TEST_F(DirectoryRefreshTest, FreshLocalFilesAreUsedWithoutADownload) {
  writeOldFiles();
  setWriteTime(folder / kNasdaqListedFileName, kNow - 10);
  setWriteTime(folder / kOtherListedFileName, kNow - 20);
  refresher().start(folder / "no-program-folder");
  EXPECT_FALSE(holder.loading());
  EXPECT_EQ(holder.get()->size(), 6u);
  EXPECT_EQ(holder.get()->timestamp(), kNow - 20);
  EXPECT_TRUE(server.requests().empty());
}

// The first file answers 500 after a 300 ms stall, which keeps the download running while loading
// is checked. On failure nothing is published, the 6-row directory and the old files stay, and
// loading is cleared.
TEST_F(DirectoryRefreshTest, AFailedDownloadKeepsTheDirectoryAndClearsLoading) {
  writeOldFiles();
  nasdaqStatus = 500;
  nasdaqStallMs = 300;
  setWriteTime(folder / kNasdaqListedFileName, kNow - 400000);
  auto service = refresher();
  service.start(folder / "no-program-folder");
  EXPECT_TRUE(holder.loading());
  EXPECT_FALSE(service.refreshIfStale());  // one download at a time
  waitForTheWorker();
  EXPECT_EQ(published, 0);
  EXPECT_EQ(holder.get()->size(), 6u);
  expectOldFiles();
  EXPECT_FALSE(holder.loading());
}

}  // namespace
}  // namespace pv
