/*
 * Keeps dated copies of the data file in a backups folder beside it and copies it elsewhere on
 * request. Filesystem failures here are taken as error codes rather than exceptions. The YYYYMMDD
 * stamp in each name lets a plain string sort put the backups in date order.
 */
#include "model/backup.h"

#include "model/path_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pv {
namespace fs = std::filesystem;
namespace {

std::string compactDate(DayNumber day) {
  int y = 0, m = 0, d = 0;
  splitDate(day, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

void pruneBackups(const fs::path& folder, const std::string& prefix) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = pathText(it->path().filename());
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  // The sort runs oldest first, so the names before the newest kDailyBackupsKept are removed. With
  // 16 matching files, i runs 0 and 1.
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i + kDailyBackupsKept < names.size(); ++i) fs::remove(folder / pathFromText(names[i]), ec);
}

}  // namespace

void makeDailyBackup(const fs::path& dataFile, DayNumber today) {
  std::error_code ec;
  // A missing, empty or unsized data file is not backed up, so no empty copy takes a backup slot.
  if (!fs::exists(dataFile, ec) || fs::file_size(dataFile, ec) == 0 || ec) return;
  const fs::path folder = dataFile.parent_path() / "backups";
  fs::create_directories(folder, ec);
  const std::string stem = pathText(dataFile.stem());
  const fs::path target = folder / pathFromText(stem + "-" + compactDate(today) + pathText(dataFile.extension()));
  // An existing backup for today is kept, so only the day's first save copies the file. It then
  // holds the file as it stood before that save.
  if (fs::exists(target, ec)) return;
  if (!fs::copy_file(dataFile, target, ec)) return;
  pruneBackups(folder, stem + "-");
}

std::string userBackupName(DayNumber today) { return "portfolios-" + compactDate(today) + ".json"; }

Status copyDataFile(const fs::path& dataFile, const fs::path& target) {
  std::error_code ec;
  fs::copy_file(dataFile, target, fs::copy_options::overwrite_existing, ec);
  return ec ? Status::failure(StatusKind::ioError, ec.message()) : Status::success();
}

}  // namespace pv
