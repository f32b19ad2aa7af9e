#pragma once
#include "accounting/corporate_actions.h"
#include "chart/chart_loader.h"

#include <QDialog>

#include <map>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace pv {

// Fetches the daily history with its splits and dividends for every symbol the node's portfolios
// have held, through the chart loader (its cache, pacing and back-off), with a progress bar and
// Cancel. Accepted once every symbol has answered.
class CCorporateActionsDlg final : public QDialog {
  Q_OBJECT

 public:
  CCorporateActionsDlg(const Node& node, ChartDataLoader* loader, QWidget* parent = nullptr);
  ~CCorporateActionsDlg() override;

  const std::map<std::string, ActionEvents>& events() const { return m_events; }
  // Symbols whose history did not come, sorted.
  std::vector<std::string> withoutData() const { return {m_failed.begin(), m_failed.end()}; }

 private:
  void start();
  void receive(const ChartResult& result);
  void showProgress();

  ChartDataLoader* m_loader;
  ReceiverToken m_token = makeReceiverToken();
  std::vector<std::string> m_symbols;
  int m_range = 0;
  std::set<std::string> m_pending;
  std::set<std::string> m_failed;
  std::map<std::string, ActionEvents> m_events;
  QLabel* m_status = nullptr;
  QProgressBar* m_progress = nullptr;
};

}  // namespace pv
