// The chart view: its document's window, the loader's results, painting, and asking again for a
// series that grew old while the chart was away. Input, menus and commands have files of their own.
#include "chart/ui/chart_view.h"

#include "chart/brand_mark.h"
#include "chart/chart_defaults.h"
#include "chart/chart_loader.h"
#include "chart/chart_window.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"
#include "net/service_hosts.h"

#include <QFocusEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

namespace pv {
namespace {

// The message id every chart request carries in its listener, next to this view's token.
constexpr int kChartMessage = 1;
// How long, in milliseconds, the mouse must rest before the single-shot tip timer shows the
// tooltip.
constexpr int kTipDelayMs = 400;

// Builds the brand mark from the maker site address kept among the service hosts in the settings;
// the address is what a click on the brand opens.
ChartBrand makerBrand(const SettingsStore& settings) {
  const std::string address = makerSiteAddress(loadServiceHosts(settings));
  const BrandMarkText mark = splitBrandMark(makerSiteName(address));
  return {QString::fromStdString(mark.name), QString::fromStdString(mark.suffix), QString::fromStdString(address)};
}

}  // namespace

CChartView::CChartView(std::unique_ptr<CChartDoc> doc, ChartDataLoader& loader, SettingsStore& settings,
                       QWidget* parent)
    : QWidget(parent),
      m_doc(std::move(doc)),
      m_loader(loader),
      m_settings(settings),
      m_scrollTimer(new QTimer(this)),
      m_tipTimer(new QTimer(this)),
      m_brand(makerBrand(settings)) {
  setObjectName(QStringLiteral("chartView"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(80, 80);
  // The drawings work on the document this view owns, so they are made only after m_doc is set;
  // their callback goes through redraw(), so a drawing change also rebuilds the cached picture.
  m_drawings = std::make_unique<ChartDrawings>(*m_doc, m_settings, [this] { redraw(); });
  m_doc->attachView(this);
  connect(m_scrollTimer, &QTimer::timeout, this, &CChartView::scrollRepeatTick);
  m_tipTimer->setSingleShot(true);
  m_tipTimer->setInterval(kTipDelayMs);
  connect(m_tipTimer, &QTimer::timeout, this, &CChartView::showTooltip);
}

CChartView::~CChartView() {
  // The panel's default document pointer must not outlive this view, which destroys the document
  // it owns.
  if (chartDefaults().panelDoc == m_doc.get()) chartDefaults().panelDoc = nullptr;
  // Each request's callback captures this view, so the view's token is taken off the loader before
  // the view goes.
  m_loader.RemoveListener(m_token);
  m_doc->attachView(nullptr);
}

void CChartView::restoreWindow(unsigned count, unsigned rightDistance) {
  m_window.restoredCount = count;
  m_window.restoredRight = rightDistance;
}

void CChartView::OnInitialUpdate() {
  m_doc->RequestAll(false);
  redraw();
}

void CChartView::setTradesProvider(TradesProvider provider) {
  m_tradesProvider = std::move(provider);
  redraw();
}

void CChartView::followColorMode(bool dark) {
  const int scheme = DetectScheme(m_doc->settings().colors);
  // Only a chart in the other standard scheme follows: going dark, a chart in the Light scheme
  // gets the Dark colors, while one already Dark or in colors of its own is left alone.
  if (scheme != (dark ? kLightScheme : kDarkScheme)) return;
  ChartSettings settings = m_doc->settings();
  settings.colors = SchemeColors(dark ? kDarkScheme : kLightScheme);
  m_doc->ApplySettings(settings);
}

ChartPanelSave CChartView::panelState() const {
  ChartPanelSave state;
  state.symbol = m_doc->symbol();
  state.settings = m_doc->settings();
  for (const ChartComparison& c : m_doc->comparisons()) state.comparisons.push_back(c.symbol);
  const QuoteSeries* series = m_doc->series().get();
  // The view is saved only when the window lies inside the series, as the bar count and the bars
  // to its right: 500 bars with first 380 and count 100 store (100, 20).
  if (m_window.set && series && !series->bars.empty() && m_window.first + m_window.count <= series->bars.size())
    state.view = std::make_pair(static_cast<unsigned>(m_window.count),
                                static_cast<unsigned>(series->bars.size() - m_window.first - m_window.count));
  return state;
}

void CChartView::requestChart(const std::string& symbol, bool priority, bool force) {
  ChartRequest request;
  request.symbol = symbol;
  request.interval = m_doc->settings().interval;
  request.range = m_doc->settings().range;
  request.priority = priority;
  request.force = force;
  request.listener = {m_token, kChartMessage, [this](ChartResult result) { receive(std::move(result)); }};
  m_loader.RequestChart(request);
}

void CChartView::cancelPending() { m_loader.CancelPending(m_token); }

void CChartView::resetWindow() {
  m_window.reset();
  m_hover.bar = -1;
  redraw();
}

void CChartView::drawBarChanged() {
  // Without the row no tool shows as chosen, so none may stay armed for the next clicks.
  if (!m_doc->settings().drawBar) {
    m_drawings->selectTool(kDrawingToolCount, false);
    m_placeDown = false;
  }
  redraw();
}

void CChartView::resetDrawingState() {
  m_placeDown = false;
  m_drawings->followSymbol();
  redraw();
}

void CChartView::cancelDrawing() {
  m_placeDown = false;
  m_drawings->cancelAll();
  redraw();
}

void CChartView::redraw() {
  m_stale = true;
  update();
}

void CChartView::receive(ChartResult result) {
  // The previous series is held so KeepPlace can set the window from the old bars against the new
  // ones.
  const SharedQuoteSeries old = m_doc->series();
  if (m_doc->receive(result)) {
    KeepPlace(m_window, old.get(), *m_doc->series());
    // A hovered bar past the end of the new series would point at no bar, so the hover is cleared.
    if (m_hover.bar >= static_cast<int>(m_doc->series()->bars.size())) m_hover.bar = -1;
  }
}

bool CChartView::hasBars() const { return m_doc->series() && !m_doc->series()->bars.empty(); }

void CChartView::placeWindow() { EnsureWindow(m_window, m_doc->series().get(), m_doc->settings().range, m_doc->now()); }

ChartScene CChartView::scene() {
  ChartScene scene;
  scene.doc = m_doc.get();
  scene.indicators = &m_indicators;
  scene.window = m_window;
  scene.trades = &m_trades;
  scene.showTrades = panelShowsTrades(m_settings);
  scene.drawings = m_drawings.get();
  scene.brand = &m_brand;
  return scene;
}

void CChartView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // The static layer is repainted only after redraw() or when the size in device pixels changes: a
  // 400x300 widget at ratio 2 needs an 800x600 picture.
  if (m_stale || m_picture.size() != pixels) {
    placeWindow();
    if (hasBars())
      m_indicators.computeIndicators(m_doc->series(), m_doc->settings().indicators, m_doc->settings().params);
    // Trades are fetched afresh on each rebuild, and only when a provider is set and there are
    // bars.
    m_trades = m_tradesProvider && hasBars() ? m_tradesProvider(m_doc->symbol()) : std::vector<TradeMark>();
    if (m_picture.size() != pixels) m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    QPainter cache(&m_picture);
    m_painter.paintStatic(cache, QSizeF(size()), scene(), 1.0, false, m_layout);
    m_stale = false;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
  // Drawings and hover go over the cached picture on every paint, so a paint without redraw()
  // reuses the picture and redraws only these layers.
  const ChartScene shown = scene();
  m_painter.paintDrawings(painter, shown, m_layout, 1.0, false);
  m_painter.paintHover(painter, shown, m_layout, m_hover, 1.0, false);
  emit painted();
}

void CChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  redraw();
}

void CChartView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A menu or tooltip closing hands the focus back; that is not coming back to the chart.
  if (event->reason() != Qt::PopupFocusReason) m_doc->RequestWhenStale();
}

void CChartView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows come from the window system, such as a window being restored; only shows the
  // program makes ask for stale data again.
  if (!event->spontaneous()) m_doc->RequestWhenStale();
}

}  // namespace pv
