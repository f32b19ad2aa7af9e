#pragma once
#include "model/quote_series.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace pv::test {

// Daily bars of a random walk around 100 with wicks and volume; the same seed gives the same bars.
inline QuoteSeries randomWalkBars(std::size_t count, std::uint32_t seed = 7) {
  std::mt19937 random(seed);
  std::normal_distribution<double> step(0, 0.015);
  std::uniform_real_distribution<double> wick(0, 0.01);
  std::uniform_int_distribution<std::int64_t> volume(100000, 10000000);
  QuoteSeries series;
  series.interval = "1d";
  series.bars.reserve(count);
  double close = 100;
  std::int64_t time = 946857600;  // 2000-01-03
  for (std::size_t i = 0; i < count; ++i) {
    const double open = close;
    close = std::max(1.0, close * (1 + step(random)));
    const double high = std::max(open, close) * (1 + wick(random));
    const double low = std::min(open, close) * (1 - wick(random));
    series.bars.push_back({time, open, high, low, close, close, volume(random)});
    time += 86400;
  }
  return series;
}

}  // namespace pv::test
