#pragma once
#include "accounting/trades_for_symbol.h"
#include "chart/chart_doc.h"
#include "chart/chart_window.h"
#include "chart/indicator_results.h"
#include "chart/ui/chart_drawings.h"
#include "chart/ui/chart_painter.h"
#include "model/background_job.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTimer;

namespace pv {

class ChartDataLoader;
class SettingsStore;
struct ChartPanelSave;
struct ChartResult;

// The user's trades of a symbol for the buy and sell arrows.
using TradesProvider = std::function<std::vector<TradeMark>(const std::string& symbol)>;

// The chart window: paints the document through ChartPainter over a cached picture and turns
// the mouse, wheel and keys into window moves and document operations.
class CChartView final : public QWidget, public ChartDocView {
  Q_OBJECT

 public:
  static constexpr int kControlId = 19489;
  // The zoom of one wheel notch or key: in to 0.8 of the bars, out to 1.25 times as many.
  static constexpr double kZoomIn = 0.8;
  static constexpr double kZoomOut = 1.25;

  CChartView(std::unique_ptr<CChartDoc> doc, ChartDataLoader& loader, SettingsStore& settings,
             QWidget* parent = nullptr);
  ~CChartView() override;

  CChartDoc& doc() { return *m_doc; }
  const ChartWindow& window() const { return m_window; }
  const ChartLayout& layout() const { return m_layout; }
  const ChartHover& hover() const { return m_hover; }
  // The window to restore once the first series arrives (from the last run).
  void restoreWindow(unsigned count, unsigned rightDistance);
  // Asks for the symbol and the comparisons; the first request of a new panel.
  void OnInitialUpdate();
  void setTradesProvider(TradesProvider provider);
  // The program switched between light and dark: the Light and Dark schemes follow it.
  void followColorMode(bool dark);
  // What the panel stores when it closes.
  ChartPanelSave panelState() const;
  // The tooltip text of the hovered region, shown once the mouse rested there a moment.
  const QString& tooltipText() const { return m_tipText; }
  ChartDrawings& drawings() { return *m_drawings; }

  // ChartDocView
  void requestChart(const std::string& symbol, bool priority, bool force) override;
  void cancelPending() override;
  void resetWindow() override;
  void resetDrawingState() override;
  void cancelDrawing() override;
  void drawBarChanged() override;
  void redraw() override;

  // Runs a chart command (Refresh, an interval, a style, an indicator ...).
  void runCommand(int command);
  // The Chart Settings dialog on this chart's document.
  void openSettings();

 signals:
  // After each paint, for tests and the screenshots.
  void painted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void receive(ChartResult result);
  void placeWindow();
  void zoom(double factor, double anchor);
  void scrollBy(std::ptrdiff_t bars);
  void click(const HitRegion& region);
  void track(QPointF position);
  void updateTooltip(QPointF position);
  void showTooltip();
  void updateCursor(QPointF position);
  void startScrollRepeat(int direction);
  void scrollRepeatTick();
  void stopScrollRepeat();
  void changeSymbol();
  void compareWith();
  void fillIndicatorMenu(QMenu& menu);
  void showIndicatorMenu(QPoint at);
  void showChartMenu(QPoint at);
  // The toolbar buttons a narrow panel has no room for, from `firstLeftOut` (a ToolbarItem).
  void showOverflowMenu(int firstLeftOut, QPoint at);
  // The pencil: shows or hides the drawing row.
  void flipDrawBar();
  // The short menu of the drawing under a right click; false when there is none.
  bool showDrawingMenu(QPointF position, QPoint at);
  // What of a shown drawing lies under the mouse while no tool is chosen (kNoHit for nothing).
  int drawingHitKind(QPointF position) const;
  void toggleIndicator(int index);
  ChartScene scene();
  // A press, move or release for the drawings; true when they took it.
  bool pressDrawing(QPointF position, Qt::KeyboardModifiers modifiers);
  bool moveDrawing(QPointF position, Qt::KeyboardModifiers modifiers);
  bool releaseDrawing(QPointF position, Qt::KeyboardModifiers modifiers);
  bool drawingKey(QKeyEvent* event);
  bool drawingsTakeInput() const;
  void finishPlacing(PlaceOutcome outcome);
  void editNoteAt(QPointF position);
  void showToolGroupMenu(int group, QPoint at);
  void askRemoveAllDrawings();
  void printChart();
  bool hasBars() const;

  std::unique_ptr<CChartDoc> m_doc;
  ChartDataLoader& m_loader;
  SettingsStore& m_settings;
  ReceiverToken m_token = makeReceiverToken();
  ChartPainter m_painter;
  IndicatorResults m_indicators;
  ChartWindow m_window;
  ChartLayout m_layout;
  ChartHover m_hover;
  QImage m_picture;
  bool m_stale = true;
  TradesProvider m_tradesProvider;
  std::vector<TradeMark> m_trades;
  bool m_panning = false;
  double m_panX = 0;
  std::size_t m_panFirst = 0;
  int m_scrollDirection = 0;
  bool m_fastRepeat = false;
  QTimer* m_scrollTimer;
  int m_tipRegion = -1;
  int m_tipTrade = -1;
  QString m_tipText;
  QRect m_tipArea;
  QTimer* m_tipTimer;
  ChartBrand m_brand;
  std::unique_ptr<ChartDrawings> m_drawings;
  // The press of a placement, so that a drag from it places the next point on release.
  bool m_placeDown = false;
  QPointF m_placePress;
};

}  // namespace pv
