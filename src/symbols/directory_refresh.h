#pragma once
#include "model/background_job.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace pv {

class HttpClient;
class SymbolDirectoryHolder;

// Keeps the process's directory current: loads the local files at start and downloads new
// ones on a worker when they are stale, never two downloads at once. The owner calls
// refreshIfStale() again every hour.
class SymbolDirectoryRefresher {
 public:
  struct Setup {
    SymbolDirectoryHolder* holder = nullptr;
    std::filesystem::path dataFolder;
    std::shared_ptr<HttpClient> client;
    std::function<std::int64_t()> clock;  // Unix seconds
    BackgroundWork* work = nullptr;
    std::shared_ptr<UiDispatcher> ui;
    ReceiverGuard receiver;
    std::function<void()> onPublished;  // on the UI thread, after a download swapped in a new directory
  };

  explicit SymbolDirectoryRefresher(Setup setup) : m_setup(std::move(setup)) {}

  // Seeds missing files from `programFolder` (or its parent), publishes the local directory
  // and starts a download when the files are stale.
  void start(const std::filesystem::path& programFolder);
  // Starts a download on a worker when the files are stale and none runs; true when started.
  bool refreshIfStale();

 private:
  Setup m_setup;
};

}  // namespace pv
