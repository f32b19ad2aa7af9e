// The chart view's menus: the indicator menu, the chart's context menu (a drawing's own menu is
// in chart_view_drawings.cpp) and the toolbar's overflow menu.
#include "chart/ui/chart_view.h"

#include "chart/chart_defaults.h"
#include "chart/chart_format.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_commands.h"
#include "drawings/drawing_tools.h"
#include "model/settings_store.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace pv {
namespace {

// fillIndicatorMenu turns a named group into a submenu whose title counts how many of its
// indicators are switched on.
struct MenuGroup {
  const char* name;  // nullptr: the entries stand alone
  std::vector<int> indicators;
};

// The indicator menu in its order; an empty group is the separator between price-pane
// indicators and pane indicators.
const std::vector<MenuGroup>& menuGroups() {
  // Each number is an indicator index. It is cast to IndicatorId and also becomes the command
  // kChartIndicator + index. The table is built once, on first use.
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

// Qt reads a single '&' as a mnemonic marker, so labels double it. For example, "Bands & Channels"
// becomes "Bands && Channels" and displays with one ampersand.
QString menuText(const std::string& label) {
  return QString::fromStdString(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The command id is stored in the action's data. The show* functions read it back with
// data().toInt() when an entry is picked. Plain commands pass checkable as false.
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
  // The group is parented to the menu, so it goes away with it. Choice i carries command + i
  // whatever from is; for example, interval 3 is kChartInterval + 3 even when from is 2.
  auto* group = new QActionGroup(into);
  group->setExclusive(true);
  for (int i = from; i < count; ++i)
    group->addAction(addCommand(into, QString::fromLatin1(label(i)), command + i, i == current));
}

// These index their tables without a bounds check. Callers pass indices below the table sizes.
const char* intervalLabel(int i) { return IntervalTable[static_cast<std::size_t>(i)].label; }
const char* rangeLabel(int i) { return RangeTable[static_cast<std::size_t>(i)].label; }

// These ids are not commands. showOverflowMenu handles them itself instead of passing them to
// runCommand.
constexpr int kCompareCommand = -2;
constexpr int kDrawBarCommand = -3;

}  // namespace

// Each named group's title shows how many of its indicators are on; for example, two of 10, 11 and
// 24 on gives "Stochastics (2)". Indicator entries reflect s.isOn. The closing Settings entry is
// not checkable.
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

// Log scale is greyed out while comparisons exist, and Remove All Comparisons appears only then.
// Print is disabled without bars. The trades check reads the panel setting m_settings, not the
// chart settings.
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

// firstLeftOut is the first toolbar item that did not fit, and only items from there on are
// listed. Intervals start at firstLeftOut - kToolbarInterval, clamped to 0. For example,
// kToolbarInterval + 2 lists intervals from index 2, while any value before kToolbarInterval lists
// them all. Styles work the same way. Drawing Tools is always listed.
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

// Any drag is ended first. A right-click with a tool active never opens a menu: it finishes a path
// being placed, or else drops the tool. A keyboard request places the menu at the mouse if it is
// inside the view, otherwise at the centre, and skips the drawing menu. A mouse request tries the
// drawing menu first.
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

}  // namespace pv
