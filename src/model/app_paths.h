#pragma once
#include <filesystem>

namespace pv {

// The per-user data folder (roaming application data + Brindlecote/Pennyvale), or the folder
// named by PENNYVALE_DATA_DIR. Created with its parents when missing.
std::filesystem::path dataFolder();
// Where the data folder is when PENNYVALE_DATA_DIR names none; not created.
std::filesystem::path defaultDataFolder();
// The per-user cache folder (local application data) for downloaded chart series.
std::filesystem::path cacheFolder();
std::filesystem::path portfolioFilePath();

}  // namespace pv
