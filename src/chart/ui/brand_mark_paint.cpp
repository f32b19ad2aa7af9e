// The maker's brand mark at the right end of the toolbar row and of the drawing row.
#include "chart/brand_mark.h"
#include "chart/ui/chart_paint_kit.h"

#include <QFontMetricsF>

namespace pv {
namespace {

constexpr double kBrandPixels = 13.5;

// The chart's own family in the two weights of the mark.
QFont brandFont(bool semibold) {
  QFont font = chartFont(kBrandPixels, false);
  if (semibold) font.setWeight(QFont::DemiBold);
  return font;
}

}  // namespace

void paintBrandMark(QPainter& p, const PaintKit& kit, const ChartBrand& brand, ChartLayout& layout, double occupied,
                    double right, double top, double height) {
  const QFont nameFont = brandFont(true);
  const QFont suffixFont = brandFont(false);
  const std::optional<BrandMarkPlace> place =
      placeBrandMark(occupied, right, textWidth(nameFont, brand.name), textWidth(suffixFont, brand.suffix));
  if (!place) return;
  const QRectF rect(place->left, top + (height - kChartButtonHeight) / 2, place->right - place->left, kChartButtonHeight);
  layout.hits.push_back({rect, kHitBrand, 0, brand.address});
  const QFontMetricsF metrics(nameFont);
  const double baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
  p.setPen(kit.secondary);
  p.setFont(nameFont);
  p.drawText(QPointF(place->left + kBrandPadding, baseline), brand.name);
  p.setFont(suffixFont);
  p.drawText(QPointF(place->suffix, baseline), brand.suffix);
}

}  // namespace pv
