#pragma once
#include "model/day_number.h"
#include "model/status.h"

#include <filesystem>
#include <string>

namespace pv {

constexpr int kDailyBackupsKept = 14;

// Before the day's first save, copies the data file to backups/<stem>-YYYYMMDD<ext> and keeps
// the newest fourteen. Failures are ignored: the save itself goes on.
void makeDailyBackup(const std::filesystem::path& dataFile, DayNumber today);
// "portfolios-YYYYMMDD.json": the name proposed for the Back Up Data File command.
std::string userBackupName(DayNumber today);
// Copies the data file to the chosen place; an I/O failure with the system's text when it fails.
Status copyDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& target);

}  // namespace pv
