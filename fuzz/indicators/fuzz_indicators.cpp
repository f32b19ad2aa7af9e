// All 32 indicators on random bars and parameters: prices that are zero, negative, missing, tiny
// or huge, volumes from zero to the largest, bars out of order, parameters at and beyond their
// bounds. Nothing may crash; with the parameters normalised as the chart stores them, no value
// may be infinite unless an input's magnitude lies outside 1e-100..1e100, where plain double
// arithmetic overflows.
#include "chart/indicator_json.h"
#include "chart/indicator_results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  template <typename T>
  T take() {
    std::uint8_t raw[sizeof(T)] = {};
    const std::size_t count = std::min(sizeof(T), m_size - m_pos);
    if (count > 0) std::memcpy(raw, m_data + m_pos, count);
    m_pos += count;
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }
  bool done() const { return m_pos >= m_size; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

struct Budget {
  bool moderate = true;
  void note(double v) {
    if (!std::isfinite(v) && !std::isnan(v)) moderate = false;
    if (std::isfinite(v) && v != 0 && (std::fabs(v) > 1e100 || std::fabs(v) < 1e-100)) moderate = false;
  }
};

double price(Bytes& in, double& level, Budget& budget) {
  static const double palette[] = {0, -1, 1e-9, 1e12, -1e12, std::numeric_limits<double>::quiet_NaN(), 1e-300, 1e300,
                                   std::numeric_limits<double>::infinity()};
  const auto selector = in.take<std::uint8_t>();
  double v;
  if (selector < 200) {
    level += (static_cast<int>(selector) - 100) * 0.01;
    v = level;
  } else if (selector < 250) {
    v = palette[selector % 6];
  } else if (selector < 254) {
    v = palette[selector % 9];
  } else {
    v = in.take<double>();
  }
  budget.note(v);
  return v;
}

std::int64_t volume(Bytes& in) {
  const auto selector = in.take<std::uint8_t>();
  if (selector < 160) return selector * 1000;
  if (selector < 200) return 0;
  if (selector < 220) return -static_cast<std::int64_t>(selector);
  return in.take<std::int64_t>();
}

int anyInt(Bytes& in) {
  const auto selector = in.take<std::uint8_t>();
  if (selector < 128) return selector % 40;
  if (selector < 200) return selector * 4;
  if (selector < 230) return -static_cast<int>(selector);
  return in.take<int>();
}

void requireFinite(const pv::IndicatorResults& results) {
  for (std::size_t i = 0; i < pv::kIndicatorCount; ++i)
    if (const pv::IndicatorResult* r = results.result(static_cast<pv::IndicatorId>(i)))
      for (const auto& line : r->lines)
        for (double v : line)
          if (std::isinf(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  pv::IndicatorParams params = pv::IndicatorParams::factory();
  for (int& v : params.ints) v = anyInt(in);
  for (int& v : params.smaPeriods) v = anyInt(in);
  for (int& v : params.emaPeriods) v = anyInt(in);
  for (double& v : params.reals) v = static_cast<double>(anyInt(in)) / 100;
  static const char* const intervals[] = {"1m", "5m", "30m", "1d", "1wk", "1mo", "", "3d"};
  auto series = std::make_shared<pv::QuoteSeries>();
  series->interval = intervals[in.take<std::uint8_t>() % 8];
  series->gmtoffset = in.take<std::uint8_t>() < 200 ? -18000 : in.take<std::int32_t>();
  Budget budget;
  double level = 100;
  std::int64_t time = 1700000000;
  while (!in.done() && series->bars.size() < 2000) {
    const auto step = in.take<std::uint8_t>();
    // Now and then far away or backwards, wrapping rather than overflowing.
    const std::uint64_t jump = step < 250 ? step * 300u : in.take<std::uint64_t>();
    time = static_cast<std::int64_t>(static_cast<std::uint64_t>(time) + jump);
    pv::Bar bar;
    bar.time = time;
    bar.close = price(in, level, budget);
    bar.high = price(in, level, budget);
    bar.low = price(in, level, budget);
    bar.open = bar.close;
    bar.volume = volume(in);
    series->bars.push_back(bar);
  }

  // As the chart computes them, with its stored bounds.
  pv::IndicatorParams stored = params;
  stored.normalize();
  pv::IndicatorResults results;
  results.computeIndicators(series, pv::kAllIndicators, stored);
  if (budget.moderate) requireFinite(results);
  if (pv::indicatorResultsJson(results).empty()) std::abort();

  // Beyond the bounds, for anyone who calls an indicator directly: no crash.
  const pv::PriceColumns columns = pv::priceColumns(*series);
  for (std::size_t i = 0; i < pv::kIndicatorCount; ++i)
    pv::computeIndicator(static_cast<pv::IndicatorId>(i), columns, params, pv::PivotPeriod::week);
  return 0;
}
