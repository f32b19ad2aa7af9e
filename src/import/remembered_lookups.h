#pragma once
#include "import/text_words.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// What was worked out once from each distinct cell text of a file. A broker file repeats a few
// dozen texts over thousands of rows, often the same one on consecutive rows, so the last text
// asked about is compared before the table is searched. Values never move once made.
//
// Each row asks several of these tables, so they are built for that: a text is hashed a word
// at a time and found by linear probing in a table of a power-of-two size. The hash seed
// is chosen per run so that a hostile file cannot be made of texts that all collide.
template <typename Value>
class RememberedLookups {
 public:
  // The value for `text`, made by `make()` the first time the text is asked about.
  template <typename Make>
  Value& get(std::string_view text, Make make) {
    if (m_last && sameText(m_last->text, text)) return m_last->value;
    const std::uint64_t hash = hashOf(text);
    size_t slot = static_cast<size_t>(hash) & (m_slots.size() - 1);
    for (; m_slots[slot].entry; slot = (slot + 1) & (m_slots.size() - 1)) {
      Entry* entry = m_slots[slot].entry;
      if (m_slots[slot].hash == hash && sameText(entry->text, text)) return (m_last = entry)->value;
    }
    m_last = &m_entries.emplace_back(Entry{std::string(text), make()});
    m_slots[slot] = {hash, m_last};
    if (m_entries.size() * 2 > m_slots.size()) grow();
    return m_last->value;
  }

 private:
  struct Entry {
    std::string text;
    Value value;
  };
  struct Slot {
    std::uint64_t hash = 0;
    Entry* entry = nullptr;
  };

  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;  // 2^64 over the golden ratio

  static std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  }
  static std::uint64_t runSeed() {
    static const std::uint64_t seed = (std::uint64_t{std::random_device()()} << 32) ^ std::random_device()();
    return seed;
  }

  std::uint64_t hashOf(std::string_view text) const {
    std::uint64_t hash = m_seed ^ (text.size() * kMultiplier);
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) hash = mix(hash, loadWord(text.data() + i, 8));
    if (i < text.size()) hash = mix(hash, loadWord(text.data() + i, text.size() - i));
    return hash ^ (hash >> 29);
  }

  // Keeps the table at most half full so that probes stay short.
  void grow() {
    std::vector<Slot> slots(m_slots.size() * 2);
    for (const Slot& old : m_slots) {
      if (!old.entry) continue;
      size_t slot = static_cast<size_t>(old.hash) & (slots.size() - 1);
      while (slots[slot].entry) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = old;
    }
    m_slots = std::move(slots);
  }

  std::uint64_t m_seed = runSeed();
  std::deque<Entry> m_entries;  // a deque, so that adding never moves a value
  std::vector<Slot> m_slots = std::vector<Slot>(16);
  Entry* m_last = nullptr;
};

}  // namespace pv
