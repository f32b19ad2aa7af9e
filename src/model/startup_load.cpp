/*
 * Runs the start-up load of the data file through DataStore. A failed load keeps a .bad copy,
 * warns the user and falls back to defaults. A missing file gets defaults that are saved quietly.
 * A successful load then fills in missing names and saves only if that changed something.
 */
#include "model/startup_load.h"

#include "model/datastore.h"
#include "model/path_text.h"
#include "model/user_notifier.h"

namespace pv {
namespace fs = std::filesystem;

bool loadAtStartup(DataStore& store, const fs::path& dataFile, UserNotifier* notifier) {
  std::error_code ec;
  // This is checked before load because the result decides whether this is a first run. An error
  // while checking counts as a missing file.
  const bool existed = fs::exists(dataFile, ec);
  const Status result = store.load(dataFile);
  if (!result.ok()) {
    fs::path bad = dataFile;
    bad += ".bad";
    fs::copy_file(dataFile, bad, fs::copy_options::overwrite_existing, ec);
    if (notifier) {
      notifier->showMessage("Your portfolio file could not be read:\n" + pathText(dataFile) + "\n\n" + result.text +
                                "\n\nA copy was saved as\n" + pathText(bad) +
                                "\n\nDaily backups are in the \"backups\" folder next to it (File > Open Data Folder).",
                            MessageIcon::warning);
    }
    // Defaults replace whatever the failed load left behind; the file path is set again after the
    // reset.
    store.reset();
    store.setFilePath(dataFile);
    store.addDefaults();
    return false;
  }
  if (!existed) {
    store.addDefaults();
    store.save(SaveNotice::quiet);
  }
  if (store.fillMissingNames()) store.save(SaveNotice::quiet);
  return !existed;
}

}  // namespace pv
