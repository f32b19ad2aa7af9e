/*
 * Lays out a vertical splitter with the list on top and a chart panel below. The panel starts
 * hidden, and its chart is created by createChart only the first time the panel is shown. The
 * panel's share of the height is kept in per mille in m_share, which is read from and written to
 * the settings under "Height"; "Visible" records whether the panel is shown. setList must be
 * called first: it inserts the list and restores the saved visibility, which can create the chart
 * from the focused symbol.
 */
#include "app/right_view.h"

#include "chart/chart_defaults.h"
#include "chart/chart_symbols.h"
#include "chart/ui/chart_panel.h"
#include "chart/ui/chart_settings_dlg.h"
#include "model/settings_store.h"
#include "model/text_utils.h"
#include "widgets/message_boxes.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace pv {
namespace {

// A stored share outside 100..900 per mille, for example 950, falls back to 520.
int validShare(std::uint32_t stored) {
  return stored >= 100 && stored <= 900 ? static_cast<int>(stored) : CRightView::kDefaultPanelShare;
}

}  // namespace

CRightView::CRightView(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_splitter(new QSplitter(Qt::Vertical, this)), m_chartPanel(new QWidget(this)) {
  m_splitter->setHandleWidth(5);
  m_splitter->setChildrenCollapsible(false);
  m_chartPanel->setObjectName(QStringLiteral("chartPanel"));
  m_chartPanel->setMinimumHeight(80);
  auto* panelLayout = new QVBoxLayout(m_chartPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  m_chartPanel->hide();
  m_splitter->addWidget(m_chartPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_splitter);
  m_share = validShare(settings.number(kChartPanelSection, "Height", kDefaultPanelShare));
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Drags while the panel is hidden, or before the splitter has any size, leave the saved share
    // alone.
    if (total <= 0 || !chartPanelShown()) return;
    // For example, a list of 400 px over a panel of 600 px gives 600 * 1000 / 1000 = 600. A panel
    // of 50 px out of 1000 gives 50, which is clamped to 100.
    m_share = std::clamp(sizes.value(1) * 1000 / total, 100, 900);
    m_settings.writeNumber(kChartPanelSection, "Height", static_cast<std::uint32_t>(m_share));
  });
}

// Writes the chart's settings back on destruction, but only if a chart was created.
CRightView::~CRightView() { saveChartPanel(); }

void CRightView::setList(QWidget* list, std::function<std::string()> focusedSymbol) {
  m_list = list;
  m_focusedSymbol = std::move(focusedSymbol);
  list->setMinimumHeight(80);
  m_splitter->insertWidget(0, list);
  showChartPanel(m_settings.number(kChartPanelSection, "Visible", 1) != 0);
}

void CRightView::setTradesProvider(TradesProvider provider) {
  m_trades = std::move(provider);
  // A chart created later receives the provider in createChart instead.
  if (m_chart) m_chart->setTradesProvider(m_trades);
}

bool CRightView::chartPanelShown() const { return !m_chartPanel->isHidden(); }

bool CRightView::createChart() {
  if (m_chart) return true;
  // A failed creation is not retried, so its warning appears at most once for this view.
  if (m_creationFailed) return false;
  const std::string symbol = m_focusedSymbol ? m_focusedSymbol() : std::string();
  m_chart = CreateChartPanel(m_chartPanel, m_settings, symbol);
  if (!m_chart) {
    m_creationFailed = true;
    warnUser(this, QStringLiteral("Could not create the chart panel."));
    return false;
  }
  m_chartPanel->layout()->addWidget(m_chart);
  // The provider and colour mode set before the chart existed are applied to it here.
  if (m_trades) m_chart->setTradesProvider(m_trades);
  m_chart->followColorMode(m_dark);
  return true;
}

void CRightView::showChartPanel(bool show) {
  // If no chart can be made, the panel stays hidden and "Visible" is stored as 0.
  if (show && !createChart()) show = false;
  m_chartPanel->setVisible(show);
  m_settings.writeNumber(kChartPanelSection, "Visible", show ? 1 : 0);
  if (show) followFocusedSymbol();
  applyShare();
}

void CRightView::followFocusedSymbol() {
  if (!m_chart || !chartPanelShown() || !m_focusedSymbol) return;
  // The focused text is trimmed and upper-cased before mapping. An empty result leaves the chart
  // on its current symbol.
  const std::string symbol = chartServiceSymbol(upperAscii(trimText(m_focusedSymbol())));
  if (!symbol.empty()) m_chart->doc().SetSymbol(symbol);
}

void CRightView::setDark(bool dark) {
  m_dark = dark;
  if (m_chart) m_chart->followColorMode(dark);
}

void CRightView::showChartSettings() {
  if (m_chart) {
    m_chart->openSettings();
    return;
  }
  // Without a chart, the dialog opens on the stored settings with no chart to apply them to.
  CSettingsDlg dialog(m_settings, nullptr, this);
  dialog.exec();
}

void CRightView::saveChartPanel() {
  if (m_chart) SaveChartPanel(m_settings, *m_chart);
}

void CRightView::resetPanelShare() {
  m_share = kDefaultPanelShare;
  m_settings.writeNumber(kChartPanelSection, "Height", kDefaultPanelShare);
  applyShare();
}

void CRightView::applyShare() {
  // A floor of 1000 keeps the ratio meaningful before the widget has its real height. For example,
  // at a height of 600 with a share of 520, the sizes are {480, 520}.
  const int total = std::max(height(), 1000);
  m_splitter->setSizes({total * (1000 - m_share) / 1000, total * m_share / 1000});
}

}  // namespace pv
