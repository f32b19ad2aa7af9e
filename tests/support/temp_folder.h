#pragma once
#include <filesystem>
#include <string>

namespace pv::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// A file of the project's own test data (tests/data/...).
std::filesystem::path testDataPath(const std::string& relative);
// The folder of real files made by others beside the project; tests that read it skip when absent.
std::filesystem::path sharedFixturesPath();

}  // namespace pv::test
