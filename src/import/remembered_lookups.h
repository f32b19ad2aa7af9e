#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pv {

// What was worked out once from each distinct cell text of a file. A broker file repeats a few
// dozen texts over thousands of rows, often the same one on consecutive rows, so the last text
// asked about is compared before the map is searched (the map's elements never move).
template <typename Value>
class RememberedLookups {
 public:
  // The value for `text`, made by `make()` the first time the text is asked about.
  template <typename Make>
  Value& get(std::string_view text, Make make) {
    if (m_lastText && *m_lastText == text) return *m_lastValue;
    auto found = m_values.find(text);
    if (found == m_values.end()) found = m_values.emplace(std::string(text), make()).first;
    m_lastText = &found->first;
    m_lastValue = &found->second;
    return found->second;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  std::unordered_map<std::string, Value, Hash, std::equal_to<>> m_values;
  const std::string* m_lastText = nullptr;
  Value* m_lastValue = nullptr;
};

}  // namespace pv
