#pragma once
#include "chart/ui/chart_view.h"

#include <QWidget>

#include <functional>
#include <string>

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
  ~CRightView() override;

  // `focusedSymbol` names the list's focused symbol; the chart follows it while shown.
  void setList(QWidget* list, std::function<std::string()> focusedSymbol);
  void setTradesProvider(TradesProvider provider);
  bool chartPanelShown() const;
  void showChartPanel(bool show);
  void resetPanelShare();
  int panelShare() const { return m_share; }
  // The chart view, once the panel was shown; null before or when it could not be made.
  CChartView* chartView() const { return m_chart; }
  // The list's focused row changed or another node is shown.
  void followFocusedSymbol();
  void setDark(bool dark);
  // The Chart Settings dialog: on the panel's chart when it exists, else on the settings the
  // panel opens with.
  void showChartSettings();
  void saveChartPanel();

 private:
  void applyShare();
  bool createChart();

  SettingsStore& m_settings;
  QSplitter* m_splitter;
  QWidget* m_list = nullptr;
  QWidget* m_chartPanel;
  CChartView* m_chart = nullptr;
  bool m_creationFailed = false;
  bool m_dark = false;
  std::function<std::string()> m_focusedSymbol;
  TradesProvider m_trades;
  int m_share = kDefaultPanelShare;
};

}  // namespace pv
