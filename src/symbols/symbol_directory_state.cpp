#include "symbols/symbol_directory_state.h"

#include <utility>

namespace pv {

std::shared_ptr<const CSymbolDirectory> SymbolDirectoryHolder::get() const {
  std::lock_guard lock(m_mutex);
  if (!m_current) m_current = std::make_shared<const CSymbolDirectory>();
  return m_current;
}

void SymbolDirectoryHolder::publish(std::shared_ptr<const CSymbolDirectory> directory) {
  if (!directory) return;
  std::shared_ptr<const CSymbolDirectory> old;
  {
    std::lock_guard lock(m_mutex);
    old = std::exchange(m_current, std::move(directory));
  }
  // `old` dies here, outside the lock, when no reader holds it any more.
}

SymbolDirectoryHolder& symbolDirectory() {
  static SymbolDirectoryHolder holder;
  return holder;
}

}  // namespace pv
