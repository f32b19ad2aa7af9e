#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pv {

// `first ? a : b` computed without a branch, for conditions on price data that go either way at
// random: there a mispredicted branch costs more than both sides. The value chosen passes bit for
// bit.
inline double choose(bool first, double a, double b) {
  const std::uint64_t mask = -static_cast<std::uint64_t>(first);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}

inline std::ptrdiff_t choose(bool first, std::ptrdiff_t a, std::ptrdiff_t b) {
  const std::ptrdiff_t mask = -static_cast<std::ptrdiff_t>(first);
  return (a & mask) | (b & ~mask);
}

}  // namespace pv
