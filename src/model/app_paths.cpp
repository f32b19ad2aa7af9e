/*
 * Works out where the program keeps its data and its cache. On Windows the bases are the roaming
 * and local application-data known folders. Elsewhere they come from the XDG data and cache
 * variables, with a fallback below HOME. Each base gets a maker folder and then a program folder
 * under it. An environment override replaces the data folder and puts the cache inside it. Folders
 * are created when asked for, and creation errors are ignored.
 */
#include "model/app_paths.h"

#include "model/path_text.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace pv {
namespace fs = std::filesystem;
namespace {

constexpr const char* kMakerFolder = "Brindlecote";
constexpr const char* kProgramFolder = "Pennyvale";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path temporaryBase() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  // If no temporary directory can be found, the current directory is used instead.
  return ec ? fs::path(".") : tmp;
}

#ifdef _WIN32
fs::path knownFolder(REFKNOWNFOLDERID id) {
  PWSTR raw = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &raw))) result = fs::path(raw);
  // Freed on failure as well as success, since the shell call hands back an allocation either way.
  CoTaskMemFree(raw);
  return result;
}
fs::path roamingBase() { return knownFolder(FOLDERID_RoamingAppData); }
fs::path localBase() { return knownFolder(FOLDERID_LocalAppData); }
#else
fs::path xdgBase(const char* variable, const char* fallbackBelowHome) {
  const std::string explicitBase = environment(variable);
  if (!explicitBase.empty()) return pathFromText(explicitBase);
  const std::string home = environment("HOME");
  // With neither the variable nor HOME set, the empty path makes programFolderUnder fall back to
  // the temporary folder.
  return home.empty() ? fs::path() : pathFromText(home) / fallbackBelowHome;
}
fs::path roamingBase() { return xdgBase("XDG_DATA_HOME", ".local/share"); }
fs::path localBase() { return xdgBase("XDG_CACHE_HOME", ".cache"); }
#endif

fs::path ensureFolder(fs::path folder) {
  std::error_code ec;
  // Errors are discarded: the path is returned whether or not it exists, so callers find out only
  // when they use it.
  fs::create_directories(folder, ec);
  return folder;
}

fs::path programFolderUnder(fs::path base) {
  if (base.empty()) base = temporaryBase();
  return base / kMakerFolder / kProgramFolder;
}

}  // namespace

fs::path dataFolder() {
  const std::string overridden = environment("PENNYVALE_DATA_DIR");
  // The override is used as given, without the maker and program subfolders.
  if (!overridden.empty()) return ensureFolder(pathFromText(overridden));
  return ensureFolder(defaultDataFolder());
}

// Unlike dataFolder, this ignores the override and creates nothing.
fs::path defaultDataFolder() { return programFolderUnder(roamingBase()); }

fs::path cacheFolder() {
  const std::string overridden = environment("PENNYVALE_DATA_DIR");
  if (!overridden.empty()) return ensureFolder(pathFromText(overridden) / "cache");
  return ensureFolder(programFolderUnder(localBase()));
}

fs::path portfolioFilePath() { return dataFolder() / "portfolios.json"; }

}  // namespace pv
