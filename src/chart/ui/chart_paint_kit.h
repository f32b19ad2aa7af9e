#pragma once
// The painter's shared means: fonts, colours and the line helpers of every pane.
#include "chart/chart_colors.h"
#include "chart/chart_columns.h"
#include "chart/ui/chart_painter.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <span>
#include <string>

namespace pv {

// Every button of the chart's rows, centred in its row.
inline constexpr double kChartButtonHeight = 28;

QColor toQColor(Rgb color, int alpha = 255);
// share × a + (1 − share) × b.
QColor mixColors(Rgb a, double share, Rgb b);
QString qtext(const std::string& text);
// "Segoe UI", or the sans-serif family where it is missing, at a pixel size.
QFont chartFont(double pixels, bool bold);

struct PaintKit {
  explicit PaintKit(const ChartColors& colors);

  const ChartColors& colors;
  QFont lastPrice, regular, bold, small, smallBold, axis;
  QColor background, grid, text, crosshair, up, down, line;
  QColor secondary, separator, frame, reference, paneReference, selectedFill;

  QColor slot(IndicatorId id, int n, int alpha = 255) const { return toQColor(colors.slot(id, n), alpha); }
};

// Draws a line through the points, broken where a value is missing; `dense` points (several per
// pixel column) are drawn as each column's extent.
void drawLine(QPainter& painter, const std::vector<LinePoint>& points, const PaneRegion& pane, bool dense);
// The line of values over the visible bars, with dense bars reduced per pixel column.
void drawSeriesLine(QPainter& painter, std::span<const double> values, const ChartLayout& layout,
                    const PaneRegion& pane, std::vector<LinePoint>& scratch);
// Text right of x, vertically centred on y.
void drawTextAt(QPainter& painter, double x, double y, const QString& text);
double textWidth(const QFont& font, const QString& text);

// Painting parts in their own files.
void paintPricePane(QPainter& painter, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout,
                    PaneRegion& pane, bool printing);
void paintPriceLegend(QPainter& painter, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                      std::size_t bar);
void paintIndicatorPane(QPainter& painter, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                        IndicatorId id, PaneRegion& pane);
void paintPaneLegend(QPainter& painter, const PaintKit& kit, const ChartScene& scene, const PaneRegion& pane,
                     const ChartLayout& layout, std::size_t bar);
// The round values of a value axis over [pane.top, pane.bottom] that get a grid line, and those
// that get a label: none within 10 px of a value in `avoid` (reference levels, the last price's tag).
struct AxisTicks {
  std::vector<double> lines, labels;
};
AxisTicks valueTicks(const PaneRegion& pane, int ticks, double inset, const std::vector<double>& avoid);
void paintGridLines(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                    const std::vector<double>& values);
// Labels right of the plot, in the pane's format, all with the decimals that tell them apart.
void paintAxisLabels(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                     std::vector<double> values);
// Grid lines and their labels.
void paintValueGrid(QPainter& painter, const PaintKit& kit, const ChartLayout& layout, const PaneRegion& pane,
                    int ticks, double inset, const std::vector<double>& avoid);
// The maker's brand mark right-aligned at `right` in the row from `top`, as a button of its own,
// when it keeps clear of the buttons or text that end at `occupied`.
void paintBrandMark(QPainter& painter, const PaintKit& kit, const ChartBrand& brand, ChartLayout& layout,
                    double occupied, double right, double top, double height);
// The value text of a pane for the crosshair and the legends.
QString paneValueText(const PaneRegion& pane, double value);

}  // namespace pv
