// Where our definition equals the reference library's, the two agree once both have started.
// Built only when a TA-Lib build is given (PENNYVALE_TALIB_DIR); the program never links it.
#include "chart/indicator_columns.h"
#include "chart/indicator_result.h"
#include "random_walk_bars.h"

#include <gtest/gtest.h>
#include <ta_libc.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace pv {
namespace {

constexpr std::size_t kBars = 3000;

// Calls a reference function over the whole column and places its output at the bars it belongs to.
using TaCall = std::function<TA_RetCode(int end, int* begin, int* count, double* out)>;

Column reference(const TaCall& call) {
  std::vector<double> out(kBars);
  int begin = 0;
  int count = 0;
  EXPECT_EQ(call(static_cast<int>(kBars) - 1, &begin, &count, out.data()), TA_SUCCESS);
  Column placed = missingColumn(kBars);
  for (int i = 0; i < count; ++i) placed[static_cast<std::size_t>(begin + i)] = out[static_cast<std::size_t>(i)];
  return placed;
}

struct Comparison {
  std::string name;
  std::function<Column(const PriceColumns&)> ours;
  std::function<Column(const PriceColumns&)> theirs;
  std::size_t from = 0;  // the first bar compared: after both started, or after seeds converged
};

class AgreesWithTaLib : public ::testing::TestWithParam<Comparison> {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TA_Initialize(), TA_SUCCESS); }
};

TEST_P(AgreesWithTaLib, WithinOnePartInABillion) {
  const PriceColumns bars = priceColumns(test::randomWalkBars(kBars));
  const Comparison& c = GetParam();
  const Column ours = c.ours(bars);
  const Column theirs = c.theirs(bars);
  int compared = 0;
  for (std::size_t i = c.from; i < kBars; ++i) {
    if (std::isnan(theirs[i])) continue;
    ASSERT_FALSE(std::isnan(ours[i])) << "bar " << i;
    // Relative, with a floor for values that cross zero.
    EXPECT_LE(std::fabs(ours[i] - theirs[i]), 1e-9 * std::max({std::fabs(ours[i]), std::fabs(theirs[i]), 1e-3}))
        << "bar " << i << ": " << ours[i] << " vs " << theirs[i];
    ++compared;
  }
  EXPECT_GT(compared, 2000);
}

IndicatorResult ours(IndicatorId id, const PriceColumns& bars, std::function<void(IndicatorParams&)> set) {
  IndicatorParams params = IndicatorParams::factory();
  set(params);
  return computeIndicator(id, bars, params, PivotPeriod::month);
}

std::function<Column(const PriceColumns&)> line(IndicatorId id, std::size_t index,
                                                 std::function<void(IndicatorParams&)> set = [](IndicatorParams&) {}) {
  return [=](const PriceColumns& bars) { return ours(id, bars, set).lines[index]; };
}

// A reference function of three output lines, one of them placed at its bars.
using TaThreeLines = std::function<TA_RetCode(int end, int* begin, int* count, double* a, double* b, double* c)>;

Column referenceLine(const TaThreeLines& call, int which) {
  std::vector<double> lines[3] = {std::vector<double>(kBars), std::vector<double>(kBars), std::vector<double>(kBars)};
  return reference([&](int end, int* begin, int* count, double* out) {
    const TA_RetCode code = call(end, begin, count, lines[0].data(), lines[1].data(), lines[2].data());
    std::copy(lines[which].begin(), lines[which].end(), out);
    return code;
  });
}

// MACD's lines differ only in the seeds of its averages (the reference starts the fast average
// where the slow one starts); after 300 bars the seeds' share is below 1e-15.
Column referenceMacd(const PriceColumns& bars, int which) {
  return referenceLine([&](int e, int* s, int* n, double* a, double* b, double* c) {
    return TA_MACD(0, e, bars.close.data(), 12, 26, 9, s, n, a, b, c);
  }, which);
}

Column referenceBollinger(const PriceColumns& bars, int which) {
  return referenceLine([&](int e, int* s, int* n, double* a, double* b, double* c) {
    return TA_BBANDS(0, e, bars.close.data(), 20, 2, 2, TA_MAType_SMA, s, n, a, b, c);
  }, which);
}

// A reference function of the closes and one period.
using TaOnClose = TA_RetCode (*)(int, int, const double[], int, int*, int*, double[]);
std::function<Column(const PriceColumns&)> onClose(TaOnClose function, int period) {
  return [=](const PriceColumns& b) {
    return reference([&](int e, int* s, int* n, double* o) { return function(0, e, b.close.data(), period, s, n, o); });
  };
}

// The reference's OBV starts at the first bar's volume, ours at 0: compare the changes.
Column fromZero(Column column) {
  const double first = column[0];
  for (double& v : column) v -= first;
  return column;
}

INSTANTIATE_TEST_SUITE_P(
    Indicators, AgreesWithTaLib,
    ::testing::Values(
        Comparison{"Sma", line(IndicatorId::sma1, 0, [](IndicatorParams& p) { p.smaPeriods[0] = 20; }),
                   onClose(TA_SMA, 20)},
        Comparison{"Ema", line(IndicatorId::ema1, 0, [](IndicatorParams& p) { p.emaPeriods[0] = 20; }),
                   onClose(TA_EMA, 20)},
        Comparison{"Wma", line(IndicatorId::wma, 0),
                   onClose(TA_WMA, 20)},
        Comparison{"Rsi", line(IndicatorId::rsi, 0),
                   onClose(TA_RSI, 14)},
        Comparison{"BollingerMiddle", line(IndicatorId::bollinger, 0), [](const PriceColumns& b) { return referenceBollinger(b, 1); }},
        Comparison{"BollingerUpper", line(IndicatorId::bollinger, 1), [](const PriceColumns& b) { return referenceBollinger(b, 0); }},
        Comparison{"BollingerLower", line(IndicatorId::bollinger, 2), [](const PriceColumns& b) { return referenceBollinger(b, 2); }},
        Comparison{"MacdLine", line(IndicatorId::macd, 0), [](const PriceColumns& b) { return referenceMacd(b, 0); }, 300},
        Comparison{"MacdSignal", line(IndicatorId::macd, 1), [](const PriceColumns& b) { return referenceMacd(b, 1); }, 300},
        Comparison{"MacdHistogram", line(IndicatorId::macd, 2), [](const PriceColumns& b) { return referenceMacd(b, 2); }, 300},
        Comparison{"WilliamsR", line(IndicatorId::willR, 0),
                   [](const PriceColumns& b) {
                     return reference([&](int e, int* s, int* n, double* o) {
                       return TA_WILLR(0, e, b.high.data(), b.low.data(), b.close.data(), 14, s, n, o);
                     });
                   }},
        Comparison{"Cci", line(IndicatorId::cci, 0),
                   [](const PriceColumns& b) {
                     return reference([&](int e, int* s, int* n, double* o) {
                       return TA_CCI(0, e, b.high.data(), b.low.data(), b.close.data(), 20, s, n, o);
                     });
                   }},
        Comparison{"RateOfChange", line(IndicatorId::roc, 0),
                   onClose(TA_ROC, 9)},
        Comparison{"Momentum", line(IndicatorId::mom, 0),
                   onClose(TA_MOM, 10)},
        Comparison{"Obv", line(IndicatorId::obv, 0),
                   [](const PriceColumns& b) {
                     return fromZero(reference([&](int e, int* s, int* n, double* o) {
                       return TA_OBV(0, e, b.close.data(), b.volume.data(), s, n, o);
                     }));
                   }},
        Comparison{"AccumulationDistribution", line(IndicatorId::accDist, 0),
                   [](const PriceColumns& b) {
                     return reference([&](int e, int* s, int* n, double* o) {
                       return TA_AD(0, e, b.high.data(), b.low.data(), b.close.data(), b.volume.data(), s, n, o);
                     });
                   }}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace pv
