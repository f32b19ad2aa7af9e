#pragma once
#include "chart/indicator_blocks.h"

#include <cstdint>
#include <vector>

namespace pv {

struct QuoteSeries;

// The bars of a series as columns, built once per series so that every indicator reads plain
// arrays. Volume is converted to double; the exchange day is floor((time + offset) / 86400).
struct PriceColumns {
  Column open;
  Column high;
  Column low;
  Column close;
  Column volume;
  Column typical;
  std::vector<std::int64_t> exchangeDay;

  std::size_t size() const { return close.size(); }
};

PriceColumns priceColumns(const QuoteSeries& series);

// a / b rounded toward minus infinity.
std::int64_t floorDivide(std::int64_t a, std::int64_t b);

}  // namespace pv
