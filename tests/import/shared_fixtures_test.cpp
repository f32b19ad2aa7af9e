// Every real export in the shared fixture folders goes through the reader the import uses:
// each must give rows or a message, and never crash or hang.
#include "import/import_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace pv {
namespace {

namespace fs = std::filesystem;

// The helper skips rather than fails when the shared folder is absent, because GTEST_SKIP marks
// the calling test as skipped. Each regular file is opened with the kind guessed from its path
// and, if it opens, converted.
void readFolder(const std::string& name) {
  const fs::path folder = test::sharedFixturesPath() / name;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no shared fixtures at " << folder;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path& path = entry.path();
    SCOPED_TRACE(path.filename().string());
    ImportFile file;
    const Status opened = openImportFile(path, importKindForPath(path), file);
    // A file that does not open still counts as handled if its status carries a non-empty message.
    // Such a file is not converted.
    if (!opened.ok()) {
      std::cout << path.filename().string() << ": " << opened.text << "\n";
      EXPECT_FALSE(opened.text.empty());
      continue;
    }
    const ImportResult result = convertImport(file);
    EXPECT_TRUE(!result.rows.empty() || !result.messages.empty());
    std::cout << path.filename().string() << ": " << result.source << ", " << result.rows.size() << " rows, "
              << result.checkedCount() << " checked";
    if (file.kind == ImportKind::csv) std::cout << ", layout " << file.layout.name;
    if (!result.messages.empty()) std::cout << "; " << result.messages.front();
    std::cout << "\n";
    // Every imported row must have a nonzero date, and each row marked checked must pass
    // validateImportRow with an empty message.
    for (const ImportRow& row : result.rows) {
      EXPECT_NE(row.transaction.date, 0);
      if (row.checked) {
        EXPECT_EQ(validateImportRow(row), "");
      }
    }
  }
  // A folder that exists but holds no regular files fails here, since it would otherwise test
  // nothing.
  EXPECT_GT(files, 0);
}

TEST(SharedFixtures, CsvFiles) { readFolder("csv"); }
TEST(SharedFixtures, QifFiles) { readFolder("qif"); }
TEST(SharedFixtures, OfxFiles) { readFolder("ofx"); }

}  // namespace
}  // namespace pv
