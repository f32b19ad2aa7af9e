/*
 * Splits a site name at its last dot into the two parts the mark shows, then places that mark
 * right-aligned in a row, or not at all when it would crowd what is already there.
 */
#include "chart/brand_mark.h"

namespace pv {

BrandMarkText splitBrandMark(std::string_view siteName) {
  const std::size_t dot = siteName.rfind('.');
  // A leading or trailing dot leaves nothing to set apart.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == siteName.size()) return {std::string(siteName), {}};
  return {std::string(siteName.substr(0, dot)), std::string(siteName.substr(dot))};
}

std::optional<BrandMarkPlace> placeBrandMark(double occupied, double right, double nameWidth, double suffixWidth) {
  // Example: right 500, widths 60 and 30 give left = 500 − 90 − 16 = 394, which fits while
  // occupied + 12 ≤ 394.
  const double left = right - nameWidth - suffixWidth - 2 * kBrandPadding;
  if (nameWidth + suffixWidth <= 0 || left < occupied + kBrandGap) return std::nullopt;
  return BrandMarkPlace{left, left + kBrandPadding + nameWidth, right};
}

}  // namespace pv
