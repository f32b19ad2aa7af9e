#include "model/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace pv {
namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// The text of "%.*f" in the C locale, kept in place: reports format hundreds of thousands of cells.
struct FixedText {
  char buf[400];
  const char* begin = buf;
  const char* end = buf;
  std::string_view view() const { return {begin, static_cast<size_t>(end - begin)}; }
};

// By integer arithmetic when that is sure to round as printf does: the scaled value stays below
// 2^40, so its floating-point error (under 2^-13) cannot carry it across a half unit that it is
// more than 1e-3 away from. False when it is not sure.
bool fixedFast(double value, int decimals, FixedText& text) {
  if (decimals < 0 || decimals > 6) return false;
  const double scaled = std::fabs(value) * kPowersOfTen[decimals];
  if (!(scaled < 1099511627776.0)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= 1e-3) return false;
  auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  char* end = text.buf + 32;
  char* p = end;
  for (int i = 0; i < decimals; ++i, units /= 10) *--p = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  if (std::signbit(value)) *--p = '-';
  text.begin = p;
  text.end = end;
  return true;
}

// Otherwise to_chars, which promises printf's text, and printf itself as the last resort.
void fixedText(double value, int decimals, FixedText& text) {
  if (fixedFast(value, decimals, text)) return;
  text.begin = text.buf;
  const auto result = std::to_chars(text.buf, text.buf + sizeof text.buf, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) {
    text.end = result.ptr;
    return;
  }
  const int length = std::snprintf(text.buf, sizeof text.buf, "%.*f", decimals, value);
  text.end = text.buf + std::clamp(length, 0, static_cast<int>(sizeof text.buf) - 1);
}

}  // namespace

bool isZero(double value) { return value > -1e-9 && value < 1e-9; }

std::string formatTrimmed(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  FixedText text;
  fixedText(value, decimals, text);
  std::string_view s = text.view();
  if (s.find('.') != std::string_view::npos) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  }
  if (s == "-0") return "0";
  return std::string(s);
}

std::string formatGrouped(double value, int decimals) {
  FixedText text;
  fixedText(std::fabs(value), decimals, text);
  const std::string_view digits = text.view();
  const size_t dot = digits.find('.');
  const size_t intLen = dot == std::string_view::npos ? digits.size() : dot;
  char out[sizeof text.buf * 2];
  size_t n = 0;
  // Powers of ten are exact as doubles, and one correctly rounded division gives the same
  // half unit on every platform (a library pow() need not).
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double halfUnit = 0.5 / scale;
  if (value < 0 && std::fabs(value) >= halfUnit) out[n++] = '-';
  for (size_t i = 0; i < intLen; ++i) {
    if (i > 0 && (intLen - i) % 3 == 0) out[n++] = ',';
    out[n++] = digits[i];
  }
  for (size_t i = intLen; i < digits.size(); ++i) out[n++] = digits[i];
  return std::string(out, n);
}

std::string formatMoney(double value) { return formatGrouped(value, 2); }

std::string formatPrice(double value) {
  const bool wholeCents = std::fabs(value - std::round(value * 100.0) / 100.0) < 1e-9;
  return formatGrouped(value, wholeCents || std::fabs(value) >= 1000 ? 2 : 4);
}

std::string formatShares(double value) { return formatTrimmed(value, 4); }

std::string formatPercent(double value) {
  FixedText text;
  fixedText(value, 2, text);
  std::string out;
  out.reserve(text.view().size() + 1);
  out.append(text.view());
  out += '%';
  return out;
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
