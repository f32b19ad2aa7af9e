#pragma once
#include <filesystem>

namespace pv {

class DataStore;
class UserNotifier;

// The start-up load of the data file: an unreadable file is copied to ".bad", the user is told
// and the defaults take its place; a missing file is a first run whose defaults are saved at once.
// Returns true on a first run.
bool loadAtStartup(DataStore& store, const std::filesystem::path& dataFile, UserNotifier* notifier);

}  // namespace pv
