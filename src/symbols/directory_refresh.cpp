#include "symbols/directory_refresh.h"

#include "symbols/directory_download.h"
#include "symbols/directory_files.h"
#include "symbols/symbol_directory_state.h"

#include <exception>

namespace pv {

void SymbolDirectoryRefresher::start(const std::filesystem::path& programFolder) {
  installShippedCopies(m_setup.dataFolder, programFolder);
  m_setup.holder->publish(loadDirectoryFiles(m_setup.dataFolder));
  refreshIfStale();
}

bool SymbolDirectoryRefresher::refreshIfStale() {
  SymbolDirectoryHolder& holder = *m_setup.holder;
  if (holder.loading() || !isDirectoryStale(m_setup.dataFolder, m_setup.clock())) return false;
  if (!holder.beginLoading()) return false;
  auto work = [&holder, client = m_setup.client, folder = m_setup.dataFolder, clock = m_setup.clock] {
    std::shared_ptr<const CSymbolDirectory> directory;
    try {
      directory = downloadSymbolDirectory(*client, folder, clock()).directory;
    } catch (const std::exception&) {
      directory.reset();  // out of memory on a huge file: the old directory stays
    }
    // Published from the worker, so that readers see it even while the UI thread is busy.
    if (directory) holder.publish(directory);
    holder.endLoading();
    return directory != nullptr;
  };
  auto deliver = [onPublished = m_setup.onPublished](bool published) {
    if (published && onPublished) onPublished();
  };
  if (runInBackground(*m_setup.work, m_setup.ui, m_setup.receiver, std::move(work), std::move(deliver))) return true;
  holder.endLoading();
  return false;
}

}  // namespace pv
