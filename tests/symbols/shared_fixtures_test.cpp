// The real listed-symbol files beside the project, when they are there.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "symbols/directory_files.h"
#include "symbols/symbol_directory.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

TEST(SharedSymbolFiles, EveryPairLoadsWithNamesCleaned) {
  const fs::path folder = test::sharedFixturesPath() / "symbols";
  std::error_code ec;
  // A missing fixtures folder skips the test instead of failing it. The continue below likewise
  // passes over a pair where either file reads empty.
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no shared fixtures at " << folder;
  const struct {
    const char* nasdaq;
    const char* other;
  } pairs[] = {
      {"nasdaqlisted_penny-symbol-cache_2025-07-21.txt", "otherlisted_penny-symbol-cache_2025-07-21.txt"},
      {"nasdaqlisted_registered-symbols_2016-08-15.txt", "otherlisted_registered-symbols_2016-08-15.txt"},
      {"nasdaqlisted_registered-symbols_2015-09-09_oldlayout.txt", "otherlisted_registered-symbols_2016-08-15.txt"},
  };
  for (const auto& pair : pairs) {
    const std::string nasdaq = readListedFile(folder / pair.nasdaq);
    const std::string other = readListedFile(folder / pair.other);
    if (nasdaq.empty() || other.empty()) continue;
    const CSymbolDirectory directory(nasdaq, other, 0);
    // Each pair must give more than 7000 entries.
    EXPECT_GT(directory.size(), 7000u) << pair.nasdaq;
    // The footer line is never loaded as a symbol.
    EXPECT_EQ(directory.find("File Creation Time: 0721202521:31"), nullptr);
    EXPECT_EQ(directory.lookupCompanyName("A"), "Agilent Technologies, Inc.") << pair.other;
    EXPECT_FALSE(directory.suggest("a", 10).empty());
    for (const SymbolEntry& e : directory.entries()) {
      EXPECT_FALSE(e.symbol.empty());
      EXPECT_FALSE(e.name.empty()) << e.symbol;
      // The " Common Stock" tail is removed from every name, in the old layout pair too.
      EXPECT_EQ(e.name.find(" Common Stock"), std::string::npos) << e.symbol;
    }
  }
}

}  // namespace
}  // namespace pv
