#pragma once
#include <QWidget>

class QSplitter;

namespace pv {

class SettingsStore;

// The right pane: the quote list above and, when shown, the chart panel below, with the
// panel's share of the height kept in per mille under "Chart Panel".
class CRightView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDefaultPanelShare = 520;

  CRightView(SettingsStore& settings, QWidget* parent = nullptr);

  void setList(QWidget* list);
  bool chartPanelShown() const;
  void showChartPanel(bool show);
  void resetPanelShare();
  int panelShare() const { return m_share; }

 private:
  void applyShare();

  SettingsStore& m_settings;
  QSplitter* m_splitter;
  QWidget* m_list = nullptr;
  QWidget* m_chartPanel;
  int m_share = kDefaultPanelShare;
};

}  // namespace pv
