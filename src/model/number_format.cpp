#include "model/number_format.h"

#include <cmath>
#include <cstdio>

namespace pv {
namespace {

std::string printFixed(double value, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace

bool isZero(double value) { return value > -1e-9 && value < 1e-9; }

std::string formatTrimmed(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  std::string s = printFixed(value, decimals);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string formatGrouped(double value, int decimals) {
  const std::string digits = printFixed(std::fabs(value), decimals);
  const size_t dot = digits.find('.');
  const size_t intLen = dot == std::string::npos ? digits.size() : dot;
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  // Powers of ten are exact as doubles, and one correctly rounded division gives the same
  // half unit on every platform (a library pow() need not).
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double halfUnit = 0.5 / scale;
  if (value < 0 && std::fabs(value) >= halfUnit) out.push_back('-');
  for (size_t i = 0; i < intLen; ++i) {
    if (i > 0 && (intLen - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  out.append(digits, intLen, std::string::npos);
  return out;
}

std::string formatMoney(double value) { return formatGrouped(value, 2); }

std::string formatPrice(double value) {
  const bool wholeCents = std::fabs(value - std::round(value * 100.0) / 100.0) < 1e-9;
  return formatGrouped(value, wholeCents || std::fabs(value) >= 1000 ? 2 : 4);
}

std::string formatShares(double value) { return formatTrimmed(value, 4); }

std::string formatPercent(double value) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f%%", value);
  return buf;
}

namespace {
std::string withPlus(double value, std::string text) {
  if (value >= 0.005) text.insert(text.begin(), '+');
  return text;
}
}  // namespace

std::string formatSignedMoney(double value) { return withPlus(value, formatMoney(value)); }
std::string formatSignedPercent(double value) { return withPlus(value, formatPercent(value)); }

double percentOf(double part, double base) { return std::fabs(base) > 1e-9 ? part / std::fabs(base) * 100.0 : 0.0; }

}  // namespace pv
