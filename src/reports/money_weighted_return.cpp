#include "reports/money_weighted_return.h"

#include <cmath>

namespace pv {
namespace {

struct Flow {
  double share;   // the flow's time as a share of the period
  double amount;  // seen from the investor: paid in negative, taken out positive
};

// The flows' value at the start when the whole period grows money by exp(y).
double presentValue(const std::vector<Flow>& flows, double y) {
  double sum = 0;
  for (const Flow& f : flows) sum += f.amount * std::exp(-y * f.share);
  return sum;
}

}  // namespace

std::optional<MoneyWeightedReturn> moneyWeightedReturn(const std::vector<PerfPoint>& points, size_t base) {
  if (base >= points.size()) return std::nullopt;
  const PerfPoint& first = points[base];
  const double length = points.back().day - first.day;
  if (length <= 0) return std::nullopt;

  std::vector<Flow> flows = {{0, -first.value}};
  for (size_t i = base + 1; i < points.size(); ++i)
    if (const double paidIn = points[i].netInvested - points[i - 1].netInvested; paidIn != 0)
      flows.push_back({(points[i].day - first.day) / length, -paidIn});
  flows.push_back({1, points.back().value});

  // The log of the period's growth, found by halving: exp(+-30) spans every sane return.
  double low = -30, high = 30;
  double atLow = presentValue(flows, low);
  if (atLow == 0 || std::signbit(atLow) == std::signbit(presentValue(flows, high))) return std::nullopt;
  for (int step = 0; step < 200 && high - low > 1e-12; ++step) {
    const double middle = (low + high) / 2;
    const double atMiddle = presentValue(flows, middle);
    if (std::signbit(atMiddle) == std::signbit(atLow)) {
      low = middle;
      atLow = atMiddle;
    } else {
      high = middle;
    }
  }
  const double y = (low + high) / 2;
  MoneyWeightedReturn result;
  result.annualised = length >= 365;
  result.percent = (std::exp(result.annualised ? y * 365 / length : y) - 1) * 100;
  return result;
}

}  // namespace pv
