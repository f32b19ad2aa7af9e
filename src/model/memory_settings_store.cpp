/*
 * Holds settings in memory in a map keyed by the pair of section and name. Each entry has one slot
 * per kind: number, text and bytes. A write replaces the whole entry with only its own slot
 * filled, so reading a name back as another kind than its last write gives nullopt, as does a name
 * never written.
 */
#include "model/settings_store.h"

namespace pv {

std::optional<std::uint32_t> MemorySettingsStore::readNumber(const std::string& section, const std::string& name) const {
  const auto it = m_values.find({section, name});
  return it == m_values.end() ? std::nullopt : it->second.number;
}

std::optional<std::string> MemorySettingsStore::readText(const std::string& section, const std::string& name) const {
  const auto it = m_values.find({section, name});
  return it == m_values.end() ? std::nullopt : it->second.text;
}

std::optional<std::vector<std::uint8_t>> MemorySettingsStore::readBytes(const std::string& section,
                                                                        const std::string& name) const {
  const auto it = m_values.find({section, name});
  return it == m_values.end() ? std::nullopt : it->second.bytes;
}

void MemorySettingsStore::writeNumber(const std::string& section, const std::string& name, std::uint32_t value) {
  m_values[{section, name}] = Value{value, {}, {}};
}

void MemorySettingsStore::writeText(const std::string& section, const std::string& name, const std::string& value) {
  m_values[{section, name}] = Value{{}, value, {}};
}

void MemorySettingsStore::writeBytes(const std::string& section, const std::string& name,
                                     const std::vector<std::uint8_t>& value) {
  m_values[{section, name}] = Value{{}, {}, value};
}

// Drops every kind stored under the name; a missing name is no error.
void MemorySettingsStore::remove(const std::string& section, const std::string& name) { m_values.erase({section, name}); }

}  // namespace pv
