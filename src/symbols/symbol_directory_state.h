#pragma once
#include "symbols/symbol_directory.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace pv {

// The directory the program currently uses. Readers take a snapshot and keep it as long as
// they like; a refresh builds a whole new directory elsewhere and swaps it in.
class SymbolDirectoryHolder {
 public:
  // Never null: an empty directory until the first one is published.
  std::shared_ptr<const CSymbolDirectory> get() const;
  void publish(std::shared_ptr<const CSymbolDirectory> directory);

  // A download claims the flag before it starts, so that two never run at once.
  bool beginLoading() { return !m_loading.exchange(true); }
  void endLoading() { m_loading.store(false); }
  bool loading() const { return m_loading.load(); }

 private:
  mutable std::mutex m_mutex;
  mutable std::shared_ptr<const CSymbolDirectory> m_current;  // guarded by m_mutex
  std::atomic<bool> m_loading{false};
};

// The process's directory.
SymbolDirectoryHolder& symbolDirectory();

}  // namespace pv
