#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pv {

// The maker's site name in the two weights the chart's rows show it in: "Brindlecote" ".com".
struct BrandMarkText {
  std::string name;    // up to the last dot
  std::string suffix;  // from the last dot on; empty without one
};

BrandMarkText splitBrandMark(std::string_view siteName);

// The mark is a button of its text padded on both sides, kept clear of what stands before it.
constexpr double kBrandPadding = 8;
constexpr double kBrandGap = 12;

struct BrandMarkPlace {
  double left = 0;    // the button; the name starts kBrandPadding in
  double suffix = 0;  // where the suffix starts
  double right = 0;
};

// The mark right-aligned at `right` in a row whose buttons or text end at `occupied`; nothing when
// it would come closer than kBrandGap to them.
std::optional<BrandMarkPlace> placeBrandMark(double occupied, double right, double nameWidth, double suffixWidth);

}  // namespace pv
