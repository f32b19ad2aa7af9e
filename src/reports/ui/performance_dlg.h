#pragma once
#include "model/background_job.h"
#include "reports/perf_view.h"

#include <QDialog>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace pv {

class ChartDataLoader;
class CPerfChart;
class DataStore;
class SettingsStore;
struct ChartResult;
struct Node;

// How a portfolio, a group or all portfolios developed: value against net invested money, or
// the time-weighted return against a benchmark, over a chosen period, from daily closes the
// chart loader supplies. Shows the money-weighted return beside the time-weighted one.
class CPerformanceDlg final : public QDialog {
  Q_OBJECT

 public:
  // The loader message number of the window's price histories.
  static constexpr int kHistoryMessage = 33072;
  // Without a loader every symbol counts as failed at once.
  CPerformanceDlg(const DataStore& store, SettingsStore& settings, ChartDataLoader* loader, std::int64_t nodeId,
                  bool dark, QWidget* parent = nullptr);
  ~CPerformanceDlg() override;

  CPerfChart* chart() const { return m_chart; }
  bool computed() const { return m_computed; }
  const PerfResult& result() const { return m_result; }
  // Writes the shown points as CSV, replacing the file atomically; false with the error shown.
  bool writeCsv(const QString& path);
  void print();
  // How long the window waits for the histories it asked for: one minute from opening unless changed. A change
  // while some are still pending counts from the change.
  void setPatience(std::chrono::milliseconds patience);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void request(const std::string& symbol);
  void receive(const ChartResult& result);
  void timedOut();
  void computeWhenNothingPending();
  void computeOrRedraw();
  void redraw();
  void refreshStatus();
  void applyBenchmark();
  void exportCsv();
  void saveSettings();
  bool returnMode() const;
  bool comparing() const;
  bool isNodeSymbol(const std::string& symbol) const;

  const DataStore& m_store;
  SettingsStore& m_settings;
  ChartDataLoader* m_loader;
  const Node& m_node;
  ReceiverToken m_token = makeReceiverToken();
  std::vector<std::string> m_symbols;
  DayNumber m_first = 0;
  DayNumber m_today = 0;
  int m_range = 0;
  PriceHistories m_histories;
  std::set<std::string> m_pending;
  std::set<std::string> m_failed;
  int m_requested = 0;
  std::string m_benchmark;  // the one asked for; shown only while Compare is checked
  std::vector<PricePoint> m_benchmarkPoints;
  PerfResult m_result;
  bool m_computed = false;
  std::vector<PerfChartPoint> m_shown;
  size_t m_base = 0;

  QComboBox* m_show;
  QComboBox* m_period;
  QCheckBox* m_compare;
  QLineEdit* m_benchmarkEdit;
  CPerfChart* m_chart;
  QLabel* m_summary;
  QLabel* m_moneyWeighted;
  QLabel* m_status;
  QTimer* m_timer;
};

}  // namespace pv
