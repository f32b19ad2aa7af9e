#pragma once
#include "chart/chart_window.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace pv {

class CChartDoc;
class IndicatorResults;
struct TradeMark;

// What a click on a painted button does.
enum HitKind {
  kHitSymbol = 1,
  kHitCompare,
  kHitInterval,
  kHitStyle,
  kHitIndicators,
  kHitGear,
  kHitRange,
  kHitLog,
  kHitTool,
  kHitToolGroup,
  kHitMagnet,
  kHitShowDrawings,
  kHitRemoveDrawings,
  kHitPencil,
  kHitScroll,
  kHitBrand,
  kHitOverflow,  // value: the first toolbar item left out (ToolbarItem)
};

// The toolbar's buttons after the symbol, in their order; those that do not fit a narrow panel
// go into the overflow menu.
enum ToolbarItem {
  kToolbarCompare = 0,
  kToolbarInterval = 1,                   // one per interval
  kToolbarStyle = kToolbarInterval + 8,   // one per style
  kToolbarIndicators = kToolbarStyle + 6,
  kToolbarPencil,
};

struct HitRegion {
  QRectF rect;
  int kind = 0;
  int value = 0;
  QString tip;
};

struct TipRegion {
  QRectF rect;
  QString text;
};

// A pane's vertical mapping, for the crosshair and for turning the mouse into values.
struct PaneRegion {
  double top = 0, bottom = 0;
  double min = 0, max = 1;  // natural logarithms on a log axis
  bool log = false;
  bool percent = false;  // comparison mode
  int indicator = -1;    // -1 for the price pane
  bool volumeFormat = false;

  double y(double value) const;
  double value(double y) const;
};

// Where everything landed in the last paint, in 96-DPI pixels.
struct ChartLayout {
  bool hasPlot = false;  // a series is drawn (not a state message)
  QRectF plot;           // all panes, without the axes
  QRectF chartArea;      // from the chart area's top to the time axis' bottom
  QRectF pricePane;
  double slotWidth = 0;
  std::size_t first = 0, count = 0;
  double titleEnd = 0;    // where the data box starts
  double dataBoxEnd = 0;  // where it must stop, before the price box
  std::vector<HitRegion> hits;
  std::vector<TipRegion> tradeTips;
  std::vector<PaneRegion> panes;

  // The first region under the point, or -1.
  int hitAt(QPointF point) const;
  double barCentre(std::size_t bar) const { return plot.left() + (static_cast<double>(bar - first) + 0.5) * slotWidth; }
};

// What follows the mouse.
struct ChartHover {
  int bar = -1;
  QPointF mouse{-1, -1};
  int hotRegion = -1;
  int pressedRegion = -1;
};

// The drawings' painter joins here: last inside the price pane, clipped to it.
class ChartDrawingLayer {
 public:
  virtual ~ChartDrawingLayer() = default;
  virtual void paintDrawings(QPainter& painter, const ChartLayout& layout, bool printing) = 0;
  // The drawing row under the toolbar; its buttons go into layout.hits. Returns where its buttons
  // and its status text, unclipped, end.
  virtual double paintRow(QPainter& painter, const QRectF& row, ChartLayout& layout) = 0;
};

// The maker's brand mark at the right of the rows, and the address a click on it opens.
struct ChartBrand {
  QString name, suffix;
  QString address;
};

// Everything a paint reads.
struct ChartScene {
  const CChartDoc* doc = nullptr;
  const IndicatorResults* indicators = nullptr;  // brought up to date for the document's series
  ChartWindow window;                            // placed on the series by the caller
  const std::vector<TradeMark>* trades = nullptr;
  bool showTrades = true;
  ChartDrawingLayer* drawings = nullptr;
  const ChartBrand* brand = nullptr;
};

// Paints the chart for the screen and for the printer. Lengths are in 96-DPI pixels times
// `scale`. The static part can be cached: the drawings and the hover part are painted over it,
// so that a mouse move, or a drawing being placed or dragged, repaints only what changes.
class ChartPainter {
 public:
  // Everything but the drawings in the price pane and the hover part.
  void paintStatic(QPainter& painter, QSizeF size, const ChartScene& scene, double scale, bool printing,
                   ChartLayout& layout) const;
  void paintDrawings(QPainter& painter, const ChartScene& scene, const ChartLayout& layout, double scale,
                     bool printing) const;
  void paintHover(QPainter& painter, const ChartScene& scene, const ChartLayout& layout, const ChartHover& hover,
                  double scale, bool printing) const;
  // All three, as printing and the pictures of tests want them.
  void paint(QPainter& painter, QSizeF size, const ChartScene& scene, const ChartHover& hover, double scale,
             bool printing, ChartLayout& layout) const;
};

}  // namespace pv
