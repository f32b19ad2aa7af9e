/*
 * Declares an abstract store of per-user settings, keyed by section and name, that holds numbers,
 * texts and byte blocks, plus an in-memory implementation of it. Callers can read through the
 * optional-returning read methods, or through number and text, which put a fallback in place of an
 * absent entry. MemorySettingsStore keeps every entry in one ordered map keyed by the (section,
 * name) pair. Its Value struct has a separate slot for each kind.
 */
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// Per-user settings in named sections, as the registry holds them: numbers (DWORD), texts and
// raw bytes. The application keeps them in QSettings; tests and the command line in memory.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::uint32_t> readNumber(const std::string& section, const std::string& name) const = 0;
  virtual std::optional<std::string> readText(const std::string& section, const std::string& name) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> readBytes(const std::string& section, const std::string& name) const = 0;
  virtual void writeNumber(const std::string& section, const std::string& name, std::uint32_t value) = 0;
  virtual void writeText(const std::string& section, const std::string& name, const std::string& value) = 0;
  virtual void writeBytes(const std::string& section, const std::string& name, const std::vector<std::uint8_t>& value) = 0;
  virtual void remove(const std::string& section, const std::string& name) = 0;

  // Returns the stored number, or fallback when readNumber gives nothing; a stored 0 comes back as
  // 0 and is not replaced.
  std::uint32_t number(const std::string& section, const std::string& name, std::uint32_t fallback) const {
    return readNumber(section, name).value_or(fallback);
  }
  // Works like number, but for texts. Without a fallback, an absent entry reads as an empty
  // string, so here an absent entry and a stored empty text look the same.
  std::string text(const std::string& section, const std::string& name, const std::string& fallback = {}) const {
    return readText(section, name).value_or(fallback);
  }
};

class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<std::uint32_t> readNumber(const std::string& section, const std::string& name) const override;
  std::optional<std::string> readText(const std::string& section, const std::string& name) const override;
  std::optional<std::vector<std::uint8_t>> readBytes(const std::string& section, const std::string& name) const override;
  void writeNumber(const std::string& section, const std::string& name, std::uint32_t value) override;
  void writeText(const std::string& section, const std::string& name, const std::string& value) override;
  void writeBytes(const std::string& section, const std::string& name, const std::vector<std::uint8_t>& value) override;
  void remove(const std::string& section, const std::string& name) override;

 private:
  // One entry per key. Each kind sits in its own optional, so one name can hold a number, a text
  // and bytes side by side.
  struct Value {
    std::optional<std::uint32_t> number;
    std::optional<std::string> text;
    std::optional<std::vector<std::uint8_t>> bytes;
  };
  // The key is the (section, name) pair, so std::map orders entries by section first, then by
  // name.
  std::map<std::pair<std::string, std::string>, Value> m_values;
};

}  // namespace pv
