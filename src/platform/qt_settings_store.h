/*
 * Declares the SettingsStore kept in QSettings: the public readers and writers all address a value
 * by section and name, and the private value() does the one lookup the readers share.
 */
#pragma once
#include "model/settings_store.h"

#include <QSettings>

namespace pv {

// Settings in QSettings under organisation "Brindlecote", application "Pennyvale": the registry
// (HKCU\Software\Brindlecote\Pennyvale) on Windows, an INI file elsewhere. Sections are groups.
class QtSettingsStore final : public SettingsStore {
 public:
  // Opens the settings under fixed organisation and application names, so every instance reads and
  // writes the same store.
  QtSettingsStore();

  std::optional<std::uint32_t> readNumber(const std::string& section, const std::string& name) const override;
  std::optional<std::string> readText(const std::string& section, const std::string& name) const override;
  std::optional<std::vector<std::uint8_t>> readBytes(const std::string& section, const std::string& name) const override;
  void writeNumber(const std::string& section, const std::string& name, std::uint32_t value) override;
  void writeText(const std::string& section, const std::string& name, const std::string& value) override;
  void writeBytes(const std::string& section, const std::string& name, const std::vector<std::uint8_t>& value) override;
  void remove(const std::string& section, const std::string& name) override;

 private:
  // The raw stored QVariant, invalid when the key is absent; the typed readers check its type
  // before converting.
  QVariant value(const std::string& section, const std::string& name) const;

  mutable QSettings m_settings;
};

}  // namespace pv
