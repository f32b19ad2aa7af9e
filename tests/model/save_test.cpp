/*
 * Checks how the portfolio store is saved and loaded from disk. Saves go through a temporary file
 * next to the target and leave the old file whole when they fail, with the error reported through
 * the notifier. Daily copies go to a "backups" folder beside the file. At startup a missing file
 * gets defaults and an unreadable one is kept as a .bad copy. The last check kills a writer
 * process in the middle of a save and reloads the file with the helpers saveLargeStore and
 * expectWholeFile. On Windows the writer is this same test program, started again with an
 * environment variable set.
 */
#include "model/backup.h"
#include "model/datastore.h"
#include "model/startup_load.h"
#include "support/recording_notifier.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace pv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingNotifier;
using test::TempFolder;
using test::writeFile;

// Lists every entry in the backups folder, which must exist because directory_iterator throws on a
// missing folder.
std::vector<std::string> backupNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder / "backups")) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted. Dated names then sort by day, and
  // "unrelated.txt" sorts after every "portfolios-..." name.
  std::sort(names.begin(), names.end());
  return names;
}

// The "sub" folder does not exist yet, so a successful save here shows that the parent folders are
// created.
TEST(Save, WritesAtomicallyAndClearsDirty) {
  TempFolder dir;
  DataStore store;
  store.setFilePath(dir / "sub" / "portfolios.json");
  store.addDefaults();
  ASSERT_TRUE(store.save(SaveNotice::tellUser).ok());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(readFile(dir / "sub" / "portfolios.json"), store.toJson());
  EXPECT_FALSE(fs::exists(dir / "sub" / "portfolios.json.tmp"));
  EXPECT_FALSE(fs::exists(dir / "sub" / "backups"));  // nothing to back up before the first file
}

TEST(Save, SavingOverAnExistingFileReplacesIt) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  // The old text is longer than the new JSON. If the file were rewritten without being truncated,
  // stale bytes would remain and the equality check below would fail.
  writeFile(file, "the old contents, longer than the new ones will be ...................................");
  DataStore store;
  store.setFilePath(file);
  store.addNode(store.portfolios(), NodeKind::portfolio, "New");
  ASSERT_TRUE(store.save(SaveNotice::tellUser).ok());
  EXPECT_EQ(readFile(file), store.toJson());
  store.addNode(store.portfolios(), NodeKind::portfolio, "Newer");
  ASSERT_TRUE(store.save(SaveNotice::tellUser).ok());
  EXPECT_EQ(readFile(file), store.toJson());
}

// The first backup of a day wins: the second call on 2024-01-01 leaves "old day one" in place.
TEST(Save, OneBackupPerDayAndFourteenKept) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  writeFile(file, "old day one");
  makeDailyBackup(file, makeDate(2024, 1, 1));
  writeFile(file, "later the same day");
  makeDailyBackup(file, makeDate(2024, 1, 1));
  EXPECT_EQ(readFile(dir / "backups" / "portfolios-20240101.json"), "old day one");
  // Days 1 to 15 make fifteen dated backups. Keeping fourteen prunes 20240101, so indices 0 to 13
  // run from 20240102 to 20240115 and index 14 is "unrelated.txt".
  for (int day = 2; day <= 15; ++day) makeDailyBackup(file, makeDate(2024, 1, day));
  writeFile(dir / "backups" / "unrelated.txt", "kept");
  const auto names = backupNames(dir.path());
  ASSERT_EQ(names.size(), 15u);  // fourteen backups and the unrelated file
  EXPECT_EQ(names.front(), "portfolios-20240102.json");
  EXPECT_EQ(names[13], "portfolios-20240115.json");
}

// A zero-byte file gets no backup, not even an empty "backups" folder, and loading it gives the
// JSON error.
TEST(Save, EmptyFileIsNotBackedUpAndFailsToLoad) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  writeFile(file, "");
  makeDailyBackup(file, makeDate(2024, 1, 1));
  EXPECT_FALSE(fs::exists(dir / "backups"));
  DataStore store;
  EXPECT_EQ(store.load(file).text, "The portfolio file is not valid JSON.");
}

TEST(Save, FailuresAreReportedAndKeepTheOldFile) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  writeFile(file, "previous contents");
  RecordingNotifier notifier;
  DataStore store;
  store.setFilePath(file);
  store.setNotifier(&notifier);
  store.addDefaults();

  writeFile(dir / "portfolios.json.tmp" / "blocker", "");  // the temporary file cannot be created
  // A failed save leaves the store dirty, so the changes stay pending for a later attempt.
  EXPECT_FALSE(store.save(SaveNotice::tellUser).ok());
  EXPECT_TRUE(store.dirty());
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].text, "Your changes could not be saved:\nCould not write " + file.string());
  EXPECT_EQ(notifier.messages[0].icon, MessageIcon::error);
  EXPECT_EQ(readFile(file), "previous contents");
  EXPECT_FALSE(store.save(SaveNotice::quiet).ok());  // silent
  EXPECT_EQ(notifier.messages.size(), 1u);
  // The blocking folder goes away here, so the next failure comes only from the injected writer.
  fs::remove_all(dir / "portfolios.json.tmp");

  // The replacement writer's own error text follows the fixed "Your changes could not be saved"
  // prefix word for word.
  store.setFileWriter([](const fs::path& path, std::string_view) {
    return Status::failure(StatusKind::ioError, "Could not write " + path.string() + " (disk full?)");
  });
  EXPECT_FALSE(store.save(SaveNotice::tellUser).ok());
  EXPECT_EQ(notifier.messages.back().text, "Your changes could not be saved:\nCould not write " + file.string() + " (disk full?)");
}

TEST(Save, ReplaceFailureNamesTheSystemErrorAndRemovesTheTemporary) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  // A non-empty folder at the target path makes the final replace step fail after the temporary
  // file was written.
  fs::create_directories(file / "in-the-way");  // a non-empty folder where the file belongs
  const Status result = writeFileAtomic(file, "data");
  EXPECT_FALSE(result.ok());
  // rfind with position 0 checks that the text starts with the prefix.
  EXPECT_EQ(result.text.rfind("Could not replace " + file.string() + ": ", 0), 0u) << result.text;
  // Something must follow the prefix, the system's error text, but its wording varies by platform
  // and is not compared.
  EXPECT_GT(result.text.size(), ("Could not replace " + file.string() + ": ").size());
  EXPECT_FALSE(fs::exists(dir / "portfolios.json.tmp"));
}

// In these cases loadAtStartup returns true only when the file was missing and defaults were
// written. The second call finds the file and returns false.
TEST(StartupLoad, FirstRunWritesDefaults) {
  TempFolder dir;
  DataStore store;
  EXPECT_TRUE(loadAtStartup(store, dir / "portfolios.json", nullptr));
  EXPECT_FALSE(store.dirty());
  DataStore reread;
  ASSERT_TRUE(reread.load(dir / "portfolios.json").ok());
  EXPECT_EQ(reread.toJson(), store.toJson());
  EXPECT_FALSE(loadAtStartup(store, dir / "portfolios.json", nullptr));
}

// The defaults are loaded and marked dirty, but the broken file stays on disk until the next save
// replaces it.
TEST(StartupLoad, UnreadableFileIsKeptAsBadCopyAndReplacedByDefaults) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  writeFile(file, "{ not json");
  RecordingNotifier notifier;
  DataStore store;
  EXPECT_FALSE(loadAtStartup(store, file, &notifier));
  EXPECT_EQ(readFile(dir / "portfolios.json.bad"), "{ not json");
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].icon, MessageIcon::warning);
  EXPECT_EQ(notifier.messages[0].text,
            "Your portfolio file could not be read:\n" + file.string() +
                "\n\nThe portfolio file is not valid JSON.\n\nA copy was saved as\n" + file.string() +
                ".bad\n\nDaily backups are in the \"backups\" folder next to it (File > Open Data Folder).");
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.portfolios().children.size(), 1u);
  EXPECT_EQ(readFile(file), "{ not json");  // replaced only by the next save
  ASSERT_TRUE(store.save(SaveNotice::quiet).ok());
  DataStore reread;
  EXPECT_TRUE(reread.load(file).ok());
}

// The lookup returns "" for any symbol other than SPY. The store is not dirty afterwards, yet a
// fresh load finds the name, so the filled name was written back during the startup load.
TEST(StartupLoad, FillsMissingNamesFromTheDirectory) {
  TempFolder dir;
  DataStore seeded;
  seeded.setFilePath(dir / "portfolios.json");
  seeded.addDefaults();
  ASSERT_TRUE(seeded.save(SaveNotice::quiet).ok());
  DataStore store;
  store.setNameLookup([](const std::string& s) { return s == "SPY" ? "SPDR S&P 500 ETF" : ""; });
  loadAtStartup(store, dir / "portfolios.json", nullptr);
  EXPECT_FALSE(store.dirty());
  DataStore reread;
  ASSERT_TRUE(reread.load(dir / "portfolios.json").ok());
  EXPECT_EQ(reread.companyName("SPY"), "SPDR S&P 500 ETF");
}

// A store of 20000 transactions, saved once to `file`.
void saveLargeStore(DataStore& store, const fs::path& file) {
  store.setFilePath(file);
  Node* p = store.addNode(store.portfolios(), NodeKind::portfolio, "Big");
  // The values vary with i and always form valid dates because the day stays at 28 or below. For
  // example, i = 25 gives 2005-02-26, symbol S25, 5 shares at 35.25. The file is large enough that
  // a save takes time to be killed in.
  for (int i = 0; i < 20000; ++i) {
    Transaction t;
    t.type = TransactionType::buy;
    t.date = makeDate(2000 + i % 20, 1 + i % 12, 1 + i % 28);
    t.symbol = std::string("S").append(std::to_string(i % 500));
    t.shares = 1 + i % 7;
    t.price = 10.25 + i;
    store.addTransaction(*p, t);
  }
  ASSERT_TRUE(store.save(SaveNotice::quiet).ok());
}

void expectWholeFile(const fs::path& file, int round) {
  DataStore reread;
  const Status result = reread.load(file);
  ASSERT_TRUE(result.ok()) << "round " << round << ": " << result.text;
  // at(0) throws if the reloaded file has no portfolio, and the count must be exactly 20000.
  ASSERT_EQ(reread.portfolios().children.at(0)->transactions.size(), 20000u);
}

#ifndef _WIN32
// A process killed at any moment of a save leaves a file that loads: the old one or the new one.
TEST(Save, KillingTheWriterMidSaveNeverTearsTheFile) {
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  DataStore store;
  saveLargeStore(store, file);
  // The fixed seed makes the kill delays repeat on every run. 2000 + random() % 30000 gives 2 to
  // 31.999 ms.
  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child saves forever and ends only by SIGKILL, so it never returns into the test
    // framework.
    if (child == 0) {
      for (;;) store.save(SaveNotice::quiet);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    kill(child, SIGKILL);
    // Reaping the child guarantees that no write is still in progress when the file is reloaded.
    waitpid(child, nullptr, 0);
    expectWholeFile(file, round);
  }
}
#else
// The writer is this test program again, started with PENNYVALE_SAVE_LOOP naming the file: it
// saves that file over and over until it is terminated, as Task Manager's End task does.
constexpr wchar_t kSaveLoopVariable[] = L"PENNYVALE_SAVE_LOOP";

// The child runs this function. _Exit leaves with code 2 and no cleanup if the file cannot be
// loaded.
[[noreturn]] void saveForever(const fs::path& file) {
  DataStore store;
  if (!store.load(file).ok()) std::_Exit(2);
  store.setFilePath(file);
  // The marker is written only after a successful load, so the parent's wait ends just before the
  // saves begin.
  writeFile(file.parent_path() / "saving", "");
  for (;;) store.save(SaveNotice::quiet);
}

TEST(Save, KillingTheWriterMidSaveNeverTearsTheFile) {
  wchar_t loopFile[MAX_PATH] = L"";
  // Only the child has the variable set, so there this test turns into the writer and never
  // returns.
  if (GetEnvironmentVariableW(kSaveLoopVariable, loopFile, MAX_PATH) > 0) saveForever(loopFile);
  TempFolder dir;
  const fs::path file = dir / "portfolios.json";
  {
    DataStore store;
    saveLargeStore(store, file);
  }
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  // The filter makes the child run only this test, which reaches the saveForever branch at once.
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=Save.KillingTheWriterMidSaveNeverTearsTheFile";
  // CreateProcessW with a null environment passes on the parent's environment, and with it the
  // file path.
  SetEnvironmentVariableW(kSaveLoopVariable, file.c_str());
  std::mt19937 random(12345);
  for (int round = 0; round < 10; ++round) {
    // The previous child's marker is removed so that the wait below sees the new child's marker.
    fs::remove(dir / "saving");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, so it gets the string's mutable buffer.
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &child));
    // A Windows process takes a while to start; the kill must fall inside the saves.
    while (!fs::exists(dir / "saving") && WaitForSingleObject(child.hProcess, 10) == WAIT_TIMEOUT) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    TerminateProcess(child.hProcess, 9);
    // The wait ensures the process has fully ended, and with it any write, before the file is
    // reloaded.
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    expectWholeFile(file, round);
  }
  // Clears the variable so it does not outlive this test in the parent process.
  SetEnvironmentVariableW(kSaveLoopVariable, nullptr);
}
#endif

}  // namespace
}  // namespace pv
