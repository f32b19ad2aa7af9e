// Where the program keeps its files on Windows: the data in the roaming application data, the
// downloaded chart series in the local one.
#include <gtest/gtest.h>

#include "chart/chart_cache.h"
#include "model/app_paths.h"

#include <cstdlib>
#include <filesystem>

namespace pv {
namespace {

namespace fs = std::filesystem;

fs::path folderOf(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? fs::path(value) : fs::path();
}

TEST(WindowsPaths, DataUnderAppDataAndChartCacheUnderLocalAppData) {
  ASSERT_EQ(std::getenv("PENNYVALE_DATA_DIR"), nullptr) << "the run must not name a data folder of its own";
  const fs::path roaming = folderOf("APPDATA");
  const fs::path local = folderOf("LOCALAPPDATA");
  ASSERT_FALSE(roaming.empty());
  ASSERT_FALSE(local.empty());
  EXPECT_TRUE(fs::equivalent(dataFolder(), roaming / "Brindlecote" / "Pennyvale"));
  EXPECT_TRUE(fs::equivalent(portfolioFilePath().parent_path(), dataFolder()));
  EXPECT_TRUE(fs::equivalent(chartCacheFolder(), local / "Brindlecote" / "Pennyvale" / "ChartCache"));
}

}  // namespace
}  // namespace pv
