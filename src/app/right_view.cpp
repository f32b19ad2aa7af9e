#include "app/right_view.h"

#include "model/settings_store.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace pv {
namespace {

constexpr const char* kPanelSection = "Chart Panel";

int validShare(std::uint32_t stored) {
  return stored >= 100 && stored <= 900 ? static_cast<int>(stored) : CRightView::kDefaultPanelShare;
}

}  // namespace

CRightView::CRightView(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_splitter(new QSplitter(Qt::Vertical, this)) {
  m_splitter->setHandleWidth(5);
  m_splitter->setChildrenCollapsible(false);
  auto* chart = new QLabel(QStringLiteral("The chart of the selected symbol appears here."), this);
  chart->setAlignment(Qt::AlignCenter);
  chart->setMinimumHeight(80);
  m_chartPanel = chart;
  m_splitter->addWidget(m_chartPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_splitter);
  m_share = validShare(settings.number(kPanelSection, "Height", kDefaultPanelShare));
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0 || !chartPanelShown()) return;
    m_share = std::clamp(sizes.value(1) * 1000 / total, 100, 900);
    m_settings.writeNumber(kPanelSection, "Height", static_cast<std::uint32_t>(m_share));
  });
  showChartPanel(settings.number(kPanelSection, "Visible", 1) != 0);
}

void CRightView::setList(QWidget* list) {
  m_list = list;
  list->setMinimumHeight(80);
  m_splitter->insertWidget(0, list);
  applyShare();
}

bool CRightView::chartPanelShown() const { return !m_chartPanel->isHidden(); }

void CRightView::showChartPanel(bool show) {
  m_chartPanel->setVisible(show);
  m_settings.writeNumber(kPanelSection, "Visible", show ? 1 : 0);
  applyShare();
}

void CRightView::resetPanelShare() {
  m_share = kDefaultPanelShare;
  m_settings.writeNumber(kPanelSection, "Height", kDefaultPanelShare);
  applyShare();
}

void CRightView::applyShare() {
  const int total = std::max(height(), 1000);
  m_splitter->setSizes({total * (1000 - m_share) / 1000, total * m_share / 1000});
}

}  // namespace pv
