#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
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
  // Cell texts are short; taking them eight bytes at a time hashes them several times faster
  // than the library's byte-by-byte hash. The seed is chosen per run so that a hostile file
  // cannot be made of texts that all fall into one bucket.
  struct Hash {
    using is_transparent = void;
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;  // 2^64 over the golden ratio

    std::size_t operator()(std::string_view text) const {
      std::uint64_t hash = seed ^ (text.size() * kMultiplier);
      size_t i = 0;
      for (; i + 8 <= text.size(); i += 8) hash = mix(hash, load(text.data() + i, 8));
      if (i < text.size()) hash = mix(hash, load(text.data() + i, text.size() - i));
      return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
    static std::uint64_t load(const char* bytes, size_t count) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, count);
      return word;
    }
    static std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
      hash = (hash ^ word) * kMultiplier;
      return hash ^ (hash >> 32);
    }
    static std::uint64_t runSeed() {
      static const std::uint64_t seed = (std::uint64_t{std::random_device()()} << 32) ^ std::random_device()();
      return seed;
    }

    std::uint64_t seed = runSeed();
  };

  std::unordered_map<std::string, Value, Hash, std::equal_to<>> m_values;
  const std::string* m_lastText = nullptr;
  Value* m_lastValue = nullptr;
};

}  // namespace pv
