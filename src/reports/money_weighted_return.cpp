#include "reports/money_weighted_return.h"

#include <cmath>

namespace pv {
namespace {

struct Flow {
  double years;   // since the base
  double amount;  // seen from the investor: paid in negative, taken out positive
};

// The flows' value at the base at a continuous yearly rate y.
double presentValue(const std::vector<Flow>& flows, double y) {
  double sum = 0;
  for (const Flow& f : flows) sum += f.amount * std::exp(-y * f.years);
  return sum;
}

}  // namespace

std::optional<MoneyWeightedReturn> moneyWeightedReturn(const std::vector<PerfPoint>& points, size_t base) {
  if (base >= points.size()) return std::nullopt;
  const PerfPoint& first = points[base];
  const double days = points.back().day - first.day;
  if (days <= 0) return std::nullopt;

  std::vector<Flow> flows = {{0, -first.value}};
  for (size_t i = base + 1; i < points.size(); ++i)
    if (const double paidIn = points[i].netInvested - points[i - 1].netInvested; paidIn != 0)
      flows.push_back({(points[i].day - first.day) / 365.0, -paidIn});
  flows.push_back({days / 365.0, points.back().value});

  // Money held for days only can have a huge yearly rate: widen the bracket until the value
  // changes sign, as far as exp() stays finite.
  double low = -1, high = 1;
  double atLow = presentValue(flows, low), atHigh = presentValue(flows, high);
  while (std::signbit(atLow) == std::signbit(atHigh) && 2 * high * days / 365.0 < 700) {
    low *= 2;
    high *= 2;
    atLow = presentValue(flows, low);
    atHigh = presentValue(flows, high);
  }
  if (atLow == 0 || atHigh == 0 || std::signbit(atLow) == std::signbit(atHigh)) return std::nullopt;
  for (int step = 0; step < 200 && high - low > 1e-13 * std::max(1.0, std::abs(low)); ++step) {
    const double middle = (low + high) / 2;
    const double atMiddle = presentValue(flows, middle);
    if (std::signbit(atMiddle) == std::signbit(atLow)) {
      low = middle;
      atLow = atMiddle;
    } else {
      high = middle;
    }
  }
  const double yearly = (low + high) / 2;
  MoneyWeightedReturn result;
  result.annualised = days >= 365;
  result.percent = (std::exp(result.annualised ? yearly : yearly * days / 365) - 1) * 100;
  return result;
}

}  // namespace pv
