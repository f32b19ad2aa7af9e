/*
 * Implements the temporary-folder helper and file utilities for tests. Folder names join a random
 * number with a process-wide atomic counter, so folders made in one process differ even if the
 * random device repeats a value. Removal uses the error_code overload, so a folder that cannot be
 * deleted does not throw from the destructor.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace pv::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  const std::string name = "pennyvale-test-" + std::to_string(rd()) + "-" + std::to_string(counter++);
  m_path = fs::temp_directory_path() / name;
  fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates missing parent folders first, and truncates any existing file before writing the bytes.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path testDataPath(const std::string& relative) { return fs::path(PENNYVALE_TEST_DATA_DIR) / relative; }

fs::path sharedFixturesPath() { return fs::path(PENNYVALE_SHARED_FIXTURES_DIR); }

}  // namespace pv::test
