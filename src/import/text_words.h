#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pv {

// Cell texts are short, and a conversion compares and hashes several of them for every row of
// a file; reading them eight bytes at a time in place beats a library call per text.

// The bytes at `bytes` as one word, for 1 to 8 bytes. Shorter stretches are read as two
// overlapping halves, which together cover every byte, so equal words mean equal bytes.
inline std::uint64_t loadWord(const char* bytes, std::size_t count) {
  if (count >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
  }
  if (count >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + count - 4, 4);
    return low | (std::uint64_t{high} << 32);
  }
  if (count >= 2) {
    std::uint16_t low, high;
    std::memcpy(&low, bytes, 2);
    std::memcpy(&high, bytes + count - 2, 2);
    return low | (std::uint64_t{high} << 16);
  }
  return count == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8)
    if (loadWord(a.data() + i, 8) != loadWord(b.data() + i, 8)) return false;
  return i == a.size() || loadWord(a.data() + i, a.size() - i) == loadWord(b.data() + i, a.size() - i);
}

}  // namespace pv
