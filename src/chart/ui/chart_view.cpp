#include "chart/ui/chart_view.h"

#include "chart/brand_mark.h"
#include "chart/chart_defaults.h"
#include "chart/chart_format.h"
#include "chart/chart_loader.h"
#include "chart/chart_symbols.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_commands.h"
#include "chart/ui/chart_print.h"
#include "chart/ui/chart_settings_dlg.h"
#include "chart/ui/chart_tooltip.h"
#include "chart/ui/new_chart_dlg.h"
#include "drawings/drawing_hits.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"
#include "net/service_hosts.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <cmath>

namespace pv {
namespace {

constexpr int kChartMessage = 1;
constexpr double kWheelZoomIn = 0.8;
constexpr double kWheelZoomOut = 1.25;
constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 10;
constexpr int kTipDelayMs = 400;
constexpr double kTipWidth = 480;  // at 96 dpi

struct MenuGroup {
  const char* name;  // nullptr: the entries stand alone
  std::vector<int> indicators;
};

// The indicator menu in its order; an empty group is the separator between price-pane
// indicators and pane indicators.
const std::vector<MenuGroup>& menuGroups() {
  static const std::vector<MenuGroup> groups = {
      {nullptr, {0}},
      {"Moving Averages", {1, 2, 3, 4, 5, 14, 15, 7}},
      {"Bands & Channels", {6, 16, 17}},
      {"Trend Overlays", {18, 19, 20}},
      {nullptr, {21}},
      {nullptr, {}},
      {nullptr, {8, 9}},
      {"Stochastics", {10, 11, 24}},
      {"Oscillators", {13, 25, 26, 27, 28}},
      {"Trend Strength", {22, 31}},
      {nullptr, {12}},
      {"Volume Flow", {23, 29, 30}},
  };
  return groups;
}

QString menuText(const std::string& label) {
  return QString::fromStdString(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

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
  m_drawings = std::make_unique<ChartDrawings>(*m_doc, m_settings, [this] { redraw(); });
  m_doc->attachView(this);
  connect(m_scrollTimer, &QTimer::timeout, this, &CChartView::scrollRepeatTick);
  m_tipTimer->setSingleShot(true);
  m_tipTimer->setInterval(kTipDelayMs);
  connect(m_tipTimer, &QTimer::timeout, this, &CChartView::showTooltip);
}

CChartView::~CChartView() {
  if (chartDefaults().panelDoc == m_doc.get()) chartDefaults().panelDoc = nullptr;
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
  const SharedQuoteSeries old = m_doc->series();
  if (m_doc->receive(result)) {
    KeepPlace(m_window, old.get(), *m_doc->series());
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
  if (m_stale || m_picture.size() != pixels) {
    placeWindow();
    if (hasBars())
      m_indicators.computeIndicators(m_doc->series(), m_doc->settings().indicators, m_doc->settings().params);
    m_trades = m_tradesProvider && hasBars() ? m_tradesProvider(m_doc->symbol()) : std::vector<TradeMark>();
    if (m_picture.size() != pixels) m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    QPainter cache(&m_picture);
    m_painter.paintStatic(cache, QSizeF(size()), scene(), 1.0, false, m_layout);
    m_stale = false;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
  const ChartScene shown = scene();
  m_painter.paintDrawings(painter, shown, m_layout, 1.0, false);
  m_painter.paintHover(painter, shown, m_layout, m_hover, 1.0, false);
  emit painted();
}

void CChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  redraw();
}

void CChartView::track(QPointF position) {
  m_hover.mouse = position;
  m_hover.hotRegion = m_layout.hitAt(position);
  m_hover.bar = -1;
  if (m_hover.hotRegion < 0 && m_layout.hasPlot && m_layout.slotWidth > 0 && m_layout.count > 0 &&
      position.x() >= m_layout.plot.left() && position.x() < m_layout.plot.right() &&
      position.y() >= m_layout.chartArea.top() && position.y() <= m_layout.chartArea.bottom()) {
    const auto offset = static_cast<std::size_t>((position.x() - m_layout.plot.left()) / m_layout.slotWidth);
    m_hover.bar = static_cast<int>(m_layout.first + std::min(offset, m_layout.count - 1));
  }
}

void CChartView::updateTooltip(QPointF position) {
  int trade = -1;
  if (m_hover.hotRegion < 0)
    for (std::size_t i = 0; i < m_layout.tradeTips.size(); ++i)
      if (m_layout.tradeTips[i].rect.contains(position)) {
        trade = static_cast<int>(i);
        break;
      }
  QRectF area;
  QString text;
  if (m_hover.hotRegion >= 0) {
    const HitRegion& hit = m_layout.hits[static_cast<std::size_t>(m_hover.hotRegion)];
    area = hit.rect;
    text = hit.tip;
  } else if (trade >= 0) {
    area = m_layout.tradeTips[static_cast<std::size_t>(trade)].rect;
    text = m_layout.tradeTips[static_cast<std::size_t>(trade)].text;
  }
  // A button that changed its tip under a resting mouse (the pencil after a click) counts as new.
  if (m_hover.hotRegion == m_tipRegion && trade == m_tipTrade && text == m_tipText) return;
  m_tipRegion = m_hover.hotRegion;
  m_tipTrade = trade;
  m_tipText = text;
  m_tipArea = area.toAlignedRect();
  m_tipTimer->stop();
  QToolTip::hideText();
  if (!m_tipText.isEmpty()) m_tipTimer->start();
}

void CChartView::showTooltip() {
  if (m_tipText.isEmpty()) return;
  const double width = kTipWidth * logicalDpiX() / 96.0;
  // Given the region, Qt also takes the tip away once the mouse leaves it.
  QToolTip::showText(mapToGlobal(m_hover.mouse.toPoint()), wrappedTipText(m_tipText, QToolTip::font(), width), this,
                     m_tipArea);
}

void CChartView::updateCursor(QPointF position) {
  const int overDrawing = drawingHitKind(position);
  if (m_panning)
    setCursor(Qt::ClosedHandCursor);
  else if (m_drawings->drag().active())
    setCursor(Qt::SizeAllCursor);
  else if (m_hover.hotRegion >= 0)
    setCursor(Qt::PointingHandCursor);
  else if (overDrawing != kNoHit)
    setCursor(overDrawing == kBody ? Qt::PointingHandCursor : Qt::SizeAllCursor);
  else if (hasBars() && m_layout.plot.contains(position))
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
}

void CChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  const bool moved = position != m_hover.mouse;
  track(position);
  if (moveDrawing(position, event->modifiers())) {
    updateTooltip(position);
    updateCursor(position);
    return;
  }
  if (m_panning && m_layout.slotWidth > 0 && hasBars()) {
    const auto bars = static_cast<std::ptrdiff_t>(m_doc->series()->bars.size());
    const std::ptrdiff_t first = std::clamp(
        static_cast<std::ptrdiff_t>(m_panFirst) + roundHalfAway((m_panX - position.x()) / m_layout.slotWidth),
        std::ptrdiff_t{0}, bars - static_cast<std::ptrdiff_t>(m_window.count));
    if (first != static_cast<std::ptrdiff_t>(m_window.first)) {
      m_window.first = static_cast<std::size_t>(first);
      redraw();
    }
  }
  updateTooltip(position);
  updateCursor(position);
  if (moved || m_panning) update();
}

void CChartView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Qt hides a showing tip on a press; one still waiting for its delay must not come after it.
  m_tipTimer->stop();
  if (event->button() != Qt::LeftButton) return;
  const QPointF position = event->position();
  track(position);
  const int region = m_layout.hitAt(position);
  if (region >= 0) {
    m_hover.pressedRegion = region;
    const HitRegion& hit = m_layout.hits[static_cast<std::size_t>(region)];
    if (hit.kind == kHitScroll) startScrollRepeat(hit.value);
    update();
    return;
  }
  if (pressDrawing(position, event->modifiers())) return;
  if (hasBars() && m_layout.plot.contains(position)) {
    placeWindow();
    m_panning = true;
    m_panX = position.x();
    m_panFirst = m_window.first;
    updateCursor(position);
  }
}

void CChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_panning = false;
  if (releaseDrawing(event->position(), event->modifiers())) return;
  const int pressed = std::exchange(m_hover.pressedRegion, -1);
  if (m_scrollDirection != 0) {
    stopScrollRepeat();
    update();
    return;
  }
  const int region = m_layout.hitAt(event->position());
  if (pressed >= 0 && pressed == region) click(m_layout.hits[static_cast<std::size_t>(region)]);
  updateCursor(event->position());
  update();
}

void CChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_layout.hitAt(event->position()) >= 0 || event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  if (drawingsTakeInput() && m_drawings->placer().activeTool() == kPath && m_drawings->placer().placing()) {
    finishPlacing(m_drawings->finishPlacement(true));
    return;
  }
  if (drawingsTakeInput() && m_drawings->placer().activeTool() >= 0) {
    mousePressEvent(event);
    return;
  }
  if (drawingsTakeInput() && !m_drawings->hidden()) {
    const DrawingHit hit =
        hitTest(m_drawings->list().drawings(), m_drawings->selected(), event->position().x(), event->position().y(),
                m_drawings->plot(m_layout), m_drawings->texts(), m_drawings->measure());
    if (hit.drawing >= 0) {
      if (m_drawings->list().drawings()[static_cast<std::size_t>(hit.drawing)].type == kTextNote)
        editNoteAt(event->position());
      return;
    }
  }
  m_window.reset();
  m_hover.bar = -1;
  redraw();
}

void CChartView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0 || !hasBars()) return;
  const double x = event->position().x();
  const double anchor = x >= m_layout.plot.left() && x <= m_layout.plot.right() && m_layout.plot.width() > 0
                            ? (x - m_layout.plot.left()) / m_layout.plot.width()
                            : 1.0;
  zoom(delta > 0 ? kWheelZoomIn : kWheelZoomOut, anchor);
  event->accept();
}

void CChartView::zoom(double factor, double anchor) {
  if (!hasBars()) return;
  ZoomView(m_window, *m_doc->series(), m_doc->settings().range, m_doc->now(), factor, anchor);
  redraw();
}

void CChartView::scrollBy(std::ptrdiff_t bars) {
  if (!hasBars()) return;
  placeWindow();
  if (ScrollView(m_window, m_doc->series()->bars.size(), bars)) redraw();
}

void CChartView::keyPressEvent(QKeyEvent* event) {
  if (m_drawings->drag().active() && event->key() != Qt::Key_Escape) return;
  if (event->key() == Qt::Key_F5) {
    runCommand(kChartRefresh);
    return;
  }
  if (drawingKey(event)) return;
  if (!hasBars()) {
    QWidget::keyPressEvent(event);
    return;
  }
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Home:
      m_window.reset();
      m_hover.bar = -1;
      redraw();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!ctrl) break;
      placeWindow();
      scrollBy((event->key() == Qt::Key_Left ? -1 : 1) *
               static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, m_window.count / 10)));
      return;
    case Qt::Key_Up:
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoom(kWheelZoomIn, 1); return;
    case Qt::Key_Down:
    case Qt::Key_Minus: zoom(kWheelZoomOut, 1); return;
    default: break;
  }
  QWidget::keyPressEvent(event);
}

void CChartView::leaveEvent(QEvent*) {
  m_hover.bar = -1;
  m_hover.hotRegion = -1;
  m_hover.mouse = QPointF(-1, -1);
  m_tipRegion = m_tipTrade = -1;
  m_tipText.clear();
  m_tipTimer->stop();
  QToolTip::hideText();
  update();
}

void CChartView::focusOutEvent(QFocusEvent*) {
  m_panning = false;
  m_placeDown = false;
  if (m_scrollDirection != 0) stopScrollRepeat();
}

void CChartView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A menu or tooltip closing hands the focus back; that is not coming back to the chart.
  if (event->reason() != Qt::PopupFocusReason) m_doc->RequestWhenStale();
}

void CChartView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) m_doc->RequestWhenStale();
}

bool CChartView::event(QEvent* event) {
  // F5 is the frame's Get Quotes; with the chart focused it refreshes the chart instead.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CChartView::startScrollRepeat(int direction) {
  stopScrollRepeat();
  if (!hasBars()) return;
  placeWindow();
  const bool possible =
      direction < 0 ? m_window.first > 0 : m_window.first + m_window.count < m_doc->series()->bars.size();
  if (!possible) return;
  m_scrollDirection = direction;
  QToolTip::hideText();
  m_hover.bar = -1;
  scrollBy(direction);
  repaint();
  m_fastRepeat = false;
  m_scrollTimer->start(kFirstRepeatMs);
}

void CChartView::scrollRepeatTick() {
  if (!m_fastRepeat) {
    m_fastRepeat = true;
    m_scrollTimer->start(kRepeatMs);
  }
  const int pressed = m_hover.pressedRegion;
  if (pressed < 0 || !m_layout.hits[static_cast<std::size_t>(pressed)].rect.contains(m_hover.mouse)) return;
  if (!ScrollView(m_window, m_doc->series() ? m_doc->series()->bars.size() : 0, m_scrollDirection)) {
    stopScrollRepeat();
    return;
  }
  m_hover.bar = -1;
  redraw();
  repaint();
}

void CChartView::stopScrollRepeat() {
  m_scrollDirection = 0;
  m_scrollTimer->stop();
}

void CChartView::click(const HitRegion& hit) {
  ChartSettings& settings = m_doc->viewSettings();
  switch (hit.kind) {
    case kHitSymbol: changeSymbol(); break;
    case kHitCompare: compareWith(); break;
    case kHitInterval: m_doc->SetInterval(hit.value > 7 ? 5 : hit.value); break;
    case kHitStyle:
      settings.style = hit.value > 5 ? kStyleCandles : hit.value;
      redraw();
      break;
    case kHitIndicators: {
      const QRectF r = hit.rect;
      showIndicatorMenu(mapToGlobal(QPoint(static_cast<int>(r.left()), static_cast<int>(r.bottom()))));
      break;
    }
    case kHitGear: openSettings(); break;
    case kHitRange: m_doc->SetRange(hit.value > 10 ? 6 : hit.value); break;
    case kHitLog:
      settings.logScale = !settings.logScale;
      redraw();
      break;
    case kHitPencil: flipDrawBar(); break;
    case kHitTool: m_drawings->selectTool(hit.value < 0 ? kDrawingToolCount : hit.value, hit.value >= 0); break;
    case kHitToolGroup:
      showToolGroupMenu(hit.value,
                        mapToGlobal(QPoint(static_cast<int>(hit.rect.left()), static_cast<int>(hit.rect.bottom()))));
      break;
    case kHitMagnet:
      m_settings.writeNumber(kChartSettingsSection, "DrawMagnet",
                             m_settings.number(kChartSettingsSection, "DrawMagnet", 0) != 0 ? 0 : 1);
      redraw();
      break;
    case kHitShowDrawings: runCommand(kChartShowDrawings); break;
    case kHitRemoveDrawings: runCommand(kChartRemoveDrawings); break;
    case kHitBrand: QDesktopServices::openUrl(QUrl(m_brand.address)); break;
    case kHitOverflow:
      showOverflowMenu(hit.value,
                       mapToGlobal(QPoint(static_cast<int>(hit.rect.left()), static_cast<int>(hit.rect.bottom()))));
      break;
    default: break;
  }
}

void CChartView::flipDrawBar() {
  ChartSettings& settings = m_doc->viewSettings();
  settings.drawBar = !settings.drawBar;
  drawBarChanged();
}

void CChartView::changeSymbol() {
  CNewChartDlg dialog(CNewChartDlg::Mode::changeSymbol, m_doc->symbol(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // One chart only: each further symbol replaces the one before, so the chart ends on the last.
  for (const std::string& symbol : ParseSymbolList(dialog.text())) m_doc->SetSymbol(symbol);
}

void CChartView::compareWith() {
  CNewChartDlg dialog(CNewChartDlg::Mode::compare, m_doc->symbol(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  for (const std::string& symbol : ParseSymbolList(dialog.text())) m_doc->AddComparison(symbol);
}

void CChartView::openSettings() {
  CSettingsDlg dialog(m_settings, m_doc.get(), this);
  dialog.exec();
}

void CChartView::fillIndicatorMenu(QMenu& menu) {
  const ChartSettings& s = m_doc->settings();
  const auto addItem = [&](QMenu* into, int index) {
    const auto id = static_cast<IndicatorId>(index);
    QAction* action = into->addAction(menuText(indicatorMenuLabel(id, s.params)));
    action->setCheckable(true);
    action->setChecked(s.isOn(id));
    action->setData(kChartIndicator + index);
  };
  for (const MenuGroup& group : menuGroups()) {
    if (group.indicators.empty()) {
      menu.addSeparator();
      continue;
    }
    if (!group.name) {
      for (int index : group.indicators) addItem(&menu, index);
      continue;
    }
    const auto on = std::count_if(group.indicators.begin(), group.indicators.end(),
                                  [&s](int i) { return s.isOn(static_cast<IndicatorId>(i)); });
    QString title = QString::fromLatin1(group.name).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (on > 0) title += QStringLiteral(" (%1)").arg(on);
    QMenu* sub = menu.addMenu(title);
    for (int index : group.indicators) addItem(sub, index);
  }
  menu.addSeparator();
  menu.addAction(QStringLiteral("Indicator Settings..."))->setData(int{kChartSettingsCommand});
}

void CChartView::showIndicatorMenu(QPoint at) {
  QMenu menu(this);
  fillIndicatorMenu(menu);
  if (QAction* picked = menu.exec(at)) runCommand(picked->data().toInt());
}

namespace {

QAction* addCommand(QMenu* into, const QString& text, int command, bool checked, bool checkable = true) {
  QAction* action = into->addAction(text);
  action->setCheckable(checkable);
  action->setChecked(checked);
  action->setData(command);
  return action;
}

// The choices from `from` of a list where one excludes the others: the menu marks it with a radio dot.
template <class Label>
void addChoices(QMenu* into, int from, int count, int command, int current, Label label) {
  auto* group = new QActionGroup(into);
  group->setExclusive(true);
  for (int i = from; i < count; ++i)
    group->addAction(addCommand(into, QString::fromLatin1(label(i)), command + i, i == current));
}

const char* intervalLabel(int i) { return IntervalTable[static_cast<std::size_t>(i)].label; }
const char* rangeLabel(int i) { return RangeTable[static_cast<std::size_t>(i)].label; }

constexpr int kCompareCommand = -2;
constexpr int kDrawBarCommand = -3;

}  // namespace

void CChartView::showChartMenu(QPoint at) {
  QMenu menu(this);
  const ChartSettings& s = m_doc->settings();
  addChoices(menu.addMenu(QStringLiteral("&Interval")), 0, static_cast<int>(IntervalTable.size()), kChartInterval,
             s.interval, intervalLabel);
  addChoices(menu.addMenu(QStringLiteral("&Range")), 0, static_cast<int>(RangeTable.size()), kChartRange, s.range,
             rangeLabel);
  addChoices(menu.addMenu(QStringLiteral("Chart &Style")), 0, kStyleCount, kChartStyle, s.style, chartStyleName);
  fillIndicatorMenu(*menu.addMenu(QStringLiteral("I&ndicators")));
  menu.addSeparator();
  const bool comparing = !m_doc->comparisons().empty();
  addCommand(&menu, QStringLiteral("Lo&garithmic Scale"), kChartLogScale, s.logScale)->setEnabled(!comparing);
  addCommand(&menu, QStringLiteral("&Dividends && Splits"), kChartEvents, s.events);
  addCommand(&menu, QStringLiteral("My &Trades (Buy / Sell Arrows)"), kChartTrades, panelShowsTrades(m_settings));
  if (comparing) {
    menu.addSeparator();
    addCommand(&menu, QStringLiteral("Remove &All Comparisons"), kChartRemoveComparisons, false, false);
  }
  menu.addSeparator();
  addCommand(&menu, QStringLiteral("Re&fresh\tF5"), kChartRefresh, false, false);
  addCommand(&menu, QStringLiteral("&Print Chart..."), kChartPrint, false, false)->setEnabled(hasBars());
  if (QAction* picked = menu.exec(at)) runCommand(picked->data().toInt());
}

void CChartView::showOverflowMenu(int firstLeftOut, QPoint at) {
  QMenu menu(this);
  const ChartSettings& s = m_doc->settings();
  if (firstLeftOut <= kToolbarCompare)
    addCommand(&menu, QStringLiteral("Compare With..."), kCompareCommand, false, false);
  if (firstLeftOut < kToolbarStyle) {
    menu.addSeparator();
    addChoices(&menu, std::max(0, firstLeftOut - kToolbarInterval), static_cast<int>(IntervalTable.size()),
               kChartInterval, s.interval, intervalLabel);
  }
  if (firstLeftOut < kToolbarIndicators) {
    menu.addSeparator();
    addChoices(&menu, std::max(0, firstLeftOut - kToolbarStyle), kStyleCount, kChartStyle, s.style, chartStyleName);
  }
  menu.addSeparator();
  if (firstLeftOut <= kToolbarIndicators) fillIndicatorMenu(*menu.addMenu(QStringLiteral("I&ndicators")));
  addCommand(&menu, QStringLiteral("&Drawing Tools"), kDrawBarCommand, s.drawBar);
  QAction* picked = menu.exec(at);
  if (!picked) return;
  const int command = picked->data().toInt();
  if (command == kCompareCommand)
    compareWith();
  else if (command == kDrawBarCommand)
    flipDrawBar();
  else
    runCommand(command);
}

void CChartView::contextMenuEvent(QContextMenuEvent* event) {
  if (m_drawings->drag().active()) m_drawings->endDrag();
  DrawingPlacer& placer = m_drawings->placer();
  if (placer.activeTool() >= 0) {
    if (placer.activeTool() == kPath && placer.placing())
      finishPlacing(m_drawings->finishPlacement(true));
    else
      m_drawings->selectTool(kDrawingToolCount, false);
    m_placeDown = false;
    return;
  }
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard)
    at = mapToGlobal(rect().contains(m_hover.mouse.toPoint()) ? m_hover.mouse.toPoint() : rect().center());
  else if (showDrawingMenu(event->pos(), at))
    return;
  showChartMenu(at);
}

void CChartView::toggleIndicator(int index) {
  const auto id = static_cast<IndicatorId>(index);
  ChartSettings& s = m_doc->viewSettings();
  s.setOn(id, !s.isOn(id));
  ChartDefaults& defaults = chartDefaults();
  if (defaults.settings.isOn(id) != s.isOn(id)) {
    ChartSettings changed = defaults.settings;
    changed.setOn(id, s.isOn(id));
    SaveChartDefaults(defaults, m_settings, changed, m_doc->now());
  }
  redraw();
}

void CChartView::printChart() {
  if (!hasBars()) return;
  placeWindow();
  PrintChart(this, scene(), chartDefaults().print);
}

void CChartView::runCommand(int command) {
  ChartSettings& s = m_doc->viewSettings();
  if (command >= kChartIndicator && command < kChartIndicator + static_cast<int>(kIndicatorCount)) {
    toggleIndicator(command - kChartIndicator);
    return;
  }
  if (command >= kChartInterval && command < kChartInterval + static_cast<int>(IntervalTable.size())) {
    m_doc->SetInterval(command - kChartInterval);
    return;
  }
  if (command >= kChartRange && command < kChartRange + static_cast<int>(RangeTable.size())) {
    m_doc->SetRange(command - kChartRange);
    return;
  }
  if (command >= kChartStyle && command < kChartStyle + kStyleCount) {
    s.style = command - kChartStyle;
    redraw();
    return;
  }
  switch (command) {
    case kChartRefresh: m_doc->Refresh(); break;
    case kChartLogScale:
      s.logScale = !s.logScale;
      redraw();
      break;
    case kChartEvents:
      s.events = !s.events;
      redraw();
      break;
    case kChartRemoveComparisons: m_doc->RemoveComparisons(); break;
    case kChartSettingsCommand: openSettings(); break;
    case kChartShowDrawings: m_drawings->setHidden(!m_drawings->hidden()); break;
    case kChartRemoveDrawings: askRemoveAllDrawings(); break;
    case kChartPrint: printChart(); break;
    case kChartTrades:
      setPanelShowsTrades(m_settings, !panelShowsTrades(m_settings));
      redraw();
      break;
    default: break;
  }
}

}  // namespace pv
