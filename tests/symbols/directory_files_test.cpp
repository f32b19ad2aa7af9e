// The two files in the data folder: loading, dating and seeding a first run.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "symbols/directory_files.h"

#include <chrono>
#include <fstream>

namespace pv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Smallest bodies the directory accepts: a header and one row each. The other file names its
// symbol column "ACT Symbol", which the Nasdaq column does not match, as HeadersThatGiveNothing
// shows.
const std::string kNasdaq = "Symbol|Security Name|ETF\nAAA|Aaa Corp Common Stock|N\n";
const std::string kOther = "ACT Symbol|Security Name|ETF\nBBB|Bbb Inc. Common Stock|N\n";

// Converts a file time to whole seconds since the Unix epoch through the file clock's to_sys, the
// unit timestamp() reports. A time 5000 s before now becomes now's epoch seconds minus 5000,
// truncated by duration_cast.
std::int64_t unixSeconds(fs::file_time_type time) {
  return std::chrono::duration_cast<std::chrono::seconds>(fs::file_time_type::clock::to_sys(time).time_since_epoch())
      .count();
}

TEST(DirectoryFiles, LoadsBothAndDatesByTheOlderFile) {
  test::TempFolder folder;
  test::writeFile(folder / kNasdaqListedFileName, kNasdaq);
  test::writeFile(folder / kOtherListedFileName, kOther);
  // Only the other file is back-dated, so the expected timestamp shows the directory takes the
  // older of the two write times, not the newer.
  const auto older = fs::file_time_type::clock::now() - 5000s;
  fs::last_write_time(folder / kOtherListedFileName, older);
  const auto directory = loadDirectoryFiles(folder.path());
  EXPECT_EQ(directory->size(), 2u);
  EXPECT_EQ(directory->timestamp(), unixSeconds(older));
  EXPECT_EQ(directory->lookupCompanyName("BBB"), "Bbb Inc.");

  // With one file gone the remaining entry still loads, but the timestamp drops to 0, so a
  // half-present pair counts as undated.
  fs::remove(folder / kOtherListedFileName);
  const auto half = loadDirectoryFiles(folder.path());
  EXPECT_EQ(half->size(), 1u);
  EXPECT_EQ(half->timestamp(), 0);
}

TEST(DirectoryFiles, AnOversizedLocalFileReadsAsEmpty) {
  test::TempFolder folder;
  const fs::path file = folder / kNasdaqListedFileName;
  test::writeFile(file, kNasdaq);
  EXPECT_EQ(readListedFile(file), kNasdaq);
  // One byte past 64 MiB is enough for the whole file to be refused, and the result is the same
  // empty string a missing file gives.
  fs::resize_file(file, 64ull * 1024 * 1024 + 1);  // sparse: no real 64 MiB written
  EXPECT_EQ(readListedFile(file), "");
  EXPECT_EQ(readListedFile(folder / "missing.txt"), "");
}

TEST(DirectoryFiles, ShippedCopiesSeedOnlyMissingFiles) {
  test::TempFolder root;
  const fs::path program = root / "install" / "bin";
  const fs::path data = root / "data";
  fs::create_directories(program);
  fs::create_directories(data);
  test::writeFile(program / kNasdaqListedFileName, kNasdaq);              // beside the program
  test::writeFile(program.parent_path() / kOtherListedFileName, kOther);  // in its parent
  // A different Nasdaq copy in the parent folder: expecting kNasdaq below shows the copy beside
  // the program is taken before the parent's.
  test::writeFile(program.parent_path() / kNasdaqListedFileName, "not this one");

  installShippedCopies(data, program);
  EXPECT_EQ(test::readFile(data / kNasdaqListedFileName), kNasdaq);
  EXPECT_EQ(test::readFile(data / kOtherListedFileName), kOther);

  // A second run leaves a file already in the data folder alone, so the user's later download
  // survives the shipped copy.
  test::writeFile(data / kNasdaqListedFileName, "the user's newer download");
  installShippedCopies(data, program);
  EXPECT_EQ(test::readFile(data / kNasdaqListedFileName), "the user's newer download");
}

// The package installs the program in <prefix>/bin and the files in <prefix>/share/pennyvale.
TEST(DirectoryFiles, AnInstalledPackageSeedsAFirstRunOffline) {
  test::TempFolder root;
  const fs::path program = root / "usr" / "bin";
  const fs::path shipped = root / "usr" / "share" / "pennyvale";
  const fs::path data = root / "home" / "data";
  fs::create_directories(program);
  fs::create_directories(shipped);
  fs::create_directories(data);
  test::writeFile(shipped / kNasdaqListedFileName, kNasdaq);
  test::writeFile(shipped / kOtherListedFileName, kOther);
  // Only <prefix>/bin is passed; the copies are found in <prefix>/share/pennyvale relative to it.
  installShippedCopies(data, program);
  const std::shared_ptr<const CSymbolDirectory> directory = loadDirectoryFiles(data);
  // ASSERT rather than EXPECT, because size() below dereferences the returned pointer.
  ASSERT_TRUE(directory);
  EXPECT_GT(directory->size(), 0u);
}

}  // namespace
}  // namespace pv
